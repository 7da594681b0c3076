// The page around the game module: it decides the command line from the
// address, keeps the player's folder in IndexedDB and shows what the module says.
//   index.html              plays the game
//   index.html?verify=FILE  plays the replay FILE (a file of the game folder, such as
//                           demo1.dat, or a URL beside the page) undrawn and puts the
//                           JSON object the verifier prints into #report
'use strict';

const params = new URLSearchParams(location.search);
const verifyName = params.get('verify');
const statusLine = document.getElementById('status');
const reportBox = document.getElementById('report');
const printed = [];

function setStatus(text) { statusLine.textContent = text; }

// The replay to verify: a file of the game folder as it is, otherwise fetched
// from beside the page into /verify/.
async function replayPathFor(name) {
  const inGame = '/game/' + name;
  if (!name.includes('/') && Module.FS.analyzePath(inGame).exists) return inGame;
  const response = await fetch(name);
  if (!response.ok) throw new Error(`cannot fetch ${name}: ${response.status}`);
  const bytes = new Uint8Array(await response.arrayBuffer());
  Module.FS.mkdirTree('/verify');
  const path = '/verify/' + (name.split('/').pop() || 'replay.rep');
  Module.FS.writeFile(path, bytes);
  return path;
}

async function runVerify() {
  reportBox.hidden = false;
  setStatus(`Verifying ${verifyName}…`);
  let path;
  try {
    path = await replayPathFor(verifyName);
  } catch (error) {
    reportBox.textContent = JSON.stringify({ error: String(error.message || error) });
    setStatus('Verification failed');
    return;
  }
  // Let the status be painted before the run takes the thread.
  await new Promise((resolve) => setTimeout(resolve, 0));
  let status;
  try {
    status = Module.callMain(['--data', '/game', '--verify-replay', path]);
  } catch (error) {
    status = error && error.status !== undefined ? error.status : String(error);
  }
  finishVerify(status);
}

function finishVerify(status) {
  const json = printed.filter((line) => line.startsWith('{')).pop();
  reportBox.textContent = json !== undefined ? json : JSON.stringify({ error: 'no report', exit: status });
  reportBox.dataset.exit = String(status);
  setStatus(`Verification ended (${status})`);
}

var Module = {
  canvas: document.getElementById('canvas'),
  print: (text) => { printed.push(text); console.log(text); },
  printErr: (text) => console.warn(text),
  setStatus: (text) => { if (text) setStatus(text); },
  onRuntimeInitialized: () => {
    if (verifyName !== null) runVerify();
    else startGame();
  },
};

function startGame() {
  setStatus('');
  Module.callMain(['--data', '/game']);
}
