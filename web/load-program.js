// Fetches and compiles the program, for the page and for its worker alike.
// Resolves with a WebAssembly.Module; rejects with an Error whose message
// says in words what failed: the fetch, the server's answer, or a file that
// is not a program this browser runs. With `reload`, the fetch goes past the
// browser's cache, as after a failure that may since have been mended.
export async function loadProgram(url, { reload = false } = {}) {
  let response;
  try {
    response = await fetch(url, reload ? { cache: 'reload' } : {});
  } catch (error) {
    throw new Error(`torvex.wasm could not be fetched (${error.message}).`);
  }
  if (!response.ok) {
    const answer = [response.status, response.statusText].filter(Boolean).join(' ');
    throw new Error(`fetching torvex.wasm failed: the server answered ${answer}.`);
  }
  try {
    if (response.headers.get('Content-Type')?.startsWith('application/wasm')) {
      return await WebAssembly.compileStreaming(response);
    }
    return await WebAssembly.compile(await response.arrayBuffer());
  } catch (error) {
    throw new Error(`torvex.wasm is not a program this browser can run (${error.message}).`);
  }
}
