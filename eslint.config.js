// ESLint for the page's modules, their tests and benchmark, and the node
// tools: the recommended rules, with the globals of where each file runs.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['build/**', 'node_modules/**'] },
  js.configs.recommended,
  {
    files: ['**/*.js', '**/*.mjs'],
    languageOptions: { ecmaVersion: 2024, sourceType: 'module' },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
  },
  {
    files: ['web/**/*.js'],
    languageOptions: { globals: { ...globals.browser } },
  },
  {
    files: ['web/worker.js'],
    languageOptions: { globals: { ...globals.worker } },
  },
  {
    files: ['web/service-worker.js'],
    languageOptions: { globals: { ...globals.serviceworker } },
  },
  {
    files: ['tests/web/**/*.mjs', 'tools/*.mjs', 'src/main/*.mjs', 'eslint.config.js'],
    languageOptions: { globals: { ...globals.node } },
  },
  {
    // Functions that the tests hand to page.evaluate() run in the page.
    files: ['tests/web/**/*.mjs'],
    languageOptions: { globals: { ...globals.browser } },
  },
];
