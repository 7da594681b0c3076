// The page around the game module: it decides the command line from the
// address, keeps the player's folder in IndexedDB and shows what the module says.
//   index.html                 plays the game
//   index.html?verify=FILE     plays the replay FILE (a file of the game folder, such
//                              as demo1.dat, or a URL beside the page) undrawn and puts
//                              the JSON object the verifier prints into #report
//   index.html?shot=N          runs the title headless for N passes and puts the
//                              screen of the last one, as a BMP in base64, into #report
'use strict';

const params = new URLSearchParams(location.search);
const verifyName = params.get('verify');
const shotPasses = params.get('shot');
const CONTENT = '/kesmaru/share/kesmaru';   // where the build packs the game folder
const STORAGE = '/player';                  // $XDG_DATA_HOME: kept in IndexedDB
const statusLine = document.getElementById('status');
const reportBox = document.getElementById('report');
const printed = [];
const complained = [];  // what the module wrote to stderr

function setStatus(text) { statusLine.textContent = text; }

// --- The player's files in IndexedDB ---------------------------------------
// The game writes a file as a temporary one renamed over the old, then tells
// the page; the page copies the folder into IndexedDB in one transaction, so a
// closed tab leaves the old or the new copy there, never half of one.
const storage = { usable: true, busy: false, again: false, warned: false };

function storageRefused(error) {
  storage.usable = false;
  if (storage.warned) return;
  storage.warned = true;
  setStatus('This browser refuses to store the game\'s files (' + (error && error.message || error) +
            '): you can play, but nothing will be saved.');
}

function storePlayerFiles() {
  if (!storage.usable) return;
  if (storage.busy) { storage.again = true; return; }
  storage.busy = true;
  Module.FS.syncfs(false, (error) => {
    storage.busy = false;
    if (error) { storageRefused(error); return; }
    if (storage.again) { storage.again = false; storePlayerFiles(); }
  });
}

function mountPlayerFolder() {
  Module.FS.mkdirTree(STORAGE);
  Module.ENV.XDG_DATA_HOME = STORAGE;
  try {
    Module.FS.mount(Module.IDBFS, {}, STORAGE);
  } catch (error) {
    storageRefused(error);
    return;
  }
  Module.addRunDependency('player-files');
  Module.FS.syncfs(true, (error) => {
    if (error) storageRefused(error);
    Module.removeRunDependency('player-files');
  });
}

// --- Runs without a window -------------------------------------------------

// The replay to verify: a file of the game folder as it is, otherwise fetched
// from beside the page.
async function replayPathFor(name) {
  const inGame = CONTENT + '/' + name;
  if (!name.includes('/') && Module.FS.analyzePath(inGame).exists) return inGame;
  const response = await fetch(name);
  if (!response.ok) throw new Error(`cannot fetch ${name}: HTTP ${response.status}`);
  const bytes = new Uint8Array(await response.arrayBuffer());
  Module.FS.mkdirTree('/fetched');
  const path = '/fetched/' + (name.split('/').pop() || 'replay.rep');
  Module.FS.writeFile(path, bytes);
  return path;
}

// Runs the module to its end with these arguments; its exit status.
function runToEnd(args) {
  try {
    return Module.callMain(args);
  } catch (error) {
    if (error && error.status !== undefined) return error.status;
    return String(error);
  }
}

function showReport(text, status) {
  reportBox.hidden = false;
  reportBox.dataset.exit = String(status);
  reportBox.textContent = text;
}

async function runVerify() {
  setStatus(`Verifying ${verifyName}…`);
  let path;
  try {
    path = await replayPathFor(verifyName);
  } catch (error) {
    showReport(JSON.stringify({ error: String(error.message || error) }), 2);
    setStatus('Verification failed');
    return;
  }
  await new Promise((resolve) => setTimeout(resolve, 0));  // paint the status first
  const status = runToEnd(['--verify-replay', path]);
  // The verifier's JSON object; a refused replay prints none, only the reason,
  // which then stands in the report as the Linux build prints it.
  const json = printed.filter((line) => line.startsWith('{')).pop();
  showReport(json !== undefined ? json : complained.join('\n'), status);
  setStatus(`Verification ended (exit ${status})`);
}

function runShot() {
  const passes = Math.max(1, parseInt(shotPasses, 10) || 1);
  const file = '/fetched/shot.bmp';
  Module.FS.mkdirTree('/fetched');
  const status = runToEnd(['--headless', '--frames', String(passes), '--screenshot', `${passes - 1}:${file}`]);
  let text = '';
  if (Module.FS.analyzePath(file).exists) {
    const bytes = Module.FS.readFile(file);
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    text = btoa(binary);
  }
  showReport(text, status);
  setStatus(`Screen of pass ${passes - 1} taken (exit ${status})`);
}

// --- The game ----------------------------------------------------------------

// Browsers start sound only after a gesture: the first key or click resumes it.
function resumeSoundOnGesture() {
  const resume = () => {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
  };
  for (const kind of ['keydown', 'mousedown', 'touchstart']) window.addEventListener(kind, resume, true);
}

// A replay file from the player's disk joins the replay list (it is read as
// any replay there is, so a damaged one gets the game's own message).
// A name in the replay folder that no file holds yet: an opened file never
// takes the place of a replay already there (the player's own 03.rep, or one
// opened before), it stands beside it as 03-2.rep.
function freeReplayName(folder, name) {
  const stem = name.slice(0, -'.rep'.length);
  let free = name;
  for (let n = 2; Module.FS.analyzePath(`${folder}/${free}`).exists; n++) free = `${stem}-${n}.rep`;
  return free;
}

function openReplayFromDisk(file) {
  const folder = STORAGE + '/kesmaru/replay';
  let wanted = file.name.replace(/[^A-Za-z0-9._-]/g, '_').replace(/^\.+/, '') || 'opened';
  if (!/\.rep$/i.test(wanted)) wanted += '.rep';  // the list shows *.rep files
  file.arrayBuffer().then((buffer) => {
    try {
      Module.FS.mkdirTree(folder);
      const name = freeReplayName(folder, wanted);
      Module.FS.writeFile(`${folder}/${name}`, new Uint8Array(buffer));
      storePlayerFiles();
      listReplays();
      setStatus(`${name} is in the replay list.`);
    } catch (error) {
      setStatus(`${wanted} could not be added: ${error.message || error}`);
    }
  });
}

// The replays in the player's folder, for the download list.
function listReplays() {
  const folder = STORAGE + '/kesmaru/replay';
  const list = document.getElementById('replay-list');
  const names = Module.FS.analyzePath(folder).exists
    ? Module.FS.readdir(folder).filter((name) => /\.rep$/i.test(name)).sort() : [];
  list.replaceChildren(...names.map((name) => new Option(name, name)));
  if (!names.length) list.replaceChildren(new Option('(no replays yet)', ''));
}

// Hands bytes to the browser as a download of this name: the one way out of
// the page for the player's files (the game's replay list calls it through
// Module.offerDownload, the page's list below as well). True when handed over.
function offerDownload(name, bytes) {
  try {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    setStatus(`${name} is handed to the browser's downloads.`);
    return true;
  } catch (error) {
    setStatus(`${name} could not be downloaded: ${error.message || error}`);
    return false;
  }
}

function downloadReplay() {
  const name = document.getElementById('replay-list').value;
  if (name) offerDownload(name, Module.FS.readFile(`${STORAGE}/kesmaru/replay/${name}`));
  document.getElementById('canvas').focus();
}

// --- Full screen and the picture's size ----------------------------------------
// The picture fills the room it has keeping its 4:3 aspect; where a whole
// multiple of 640 x 480 comes close to that (within kCrispShare of the full
// size) it takes that, with every pixel a sharp square; otherwise it fills
// the room and is smoothed, so no pixel comes out wider than its neighbour.
const kCrispShare = 0.85;

function fitPicture() {
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('canvas');
  const room = stage.getBoundingClientRect();
  const fill = Math.min(room.width / 640, room.height / 480);
  const whole = Math.floor(fill);
  const crisp = whole >= 1 && whole / fill >= kCrispShare;
  const scale = crisp ? whole : fill;
  canvas.style.width = `${Math.floor(640 * scale)}px`;
  canvas.style.height = `${Math.floor(480 * scale)}px`;
  canvas.style.imageRendering = crisp ? 'pixelated' : 'auto';
}

// The stage (the picture on black) goes full screen, not the canvas: the
// stage's box is the screen and the picture keeps its aspect in the middle.
function toggleFullScreen() {
  const stage = document.getElementById('stage');
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  else if (stage.requestFullscreen) stage.requestFullscreen().catch((error) => setStatus(`No full screen: ${error.message || error}`));
  document.getElementById('canvas').focus();
}

// Alt+Return is the page's: heard before the game's keys (the key is the
// gesture the browser asks for), and kept from the game, whose own Alt+Return
// would only note a window mode the page does not use.
function catchFullScreenKey(event) {
  if (!event.altKey || event.key !== 'Enter') return;
  event.preventDefault();
  event.stopImmediatePropagation();
  if (!event.repeat) toggleFullScreen();
}

function wireButtons() {
  const list = document.getElementById('replay-list');
  list.addEventListener('focus', listReplays);
  list.addEventListener('mousedown', listReplays);
  document.getElementById('download-replay').addEventListener('click', downloadReplay);
  listReplays();
  const picker = document.getElementById('replay-file');
  document.getElementById('open-replay').addEventListener('click', () => picker.click());
  picker.addEventListener('change', () => {
    if (picker.files.length) openReplayFromDisk(picker.files[0]);
    picker.value = '';
    document.getElementById('canvas').focus();
  });
  document.getElementById('fullscreen').addEventListener('click', toggleFullScreen);
  window.addEventListener('keydown', catchFullScreenKey, true);
  window.addEventListener('resize', fitPicture);
  document.addEventListener('fullscreenchange', fitPicture);
  fitPicture();
}

function startGame() {
  if (!storage.warned) setStatus('');  // a refusal heard while loading stays said
  resumeSoundOnGesture();
  wireButtons();
  document.getElementById('canvas').focus();
  window.kesmaruStarted = performance.now();
  // The module gives the thread back at its first wait and goes on from there;
  // the page hears of its end through onExit.
  runToEnd([]);
}

var Module = {
  canvas: document.getElementById('canvas'),
  print: (text) => { printed.push(text); console.log(text); },
  printErr: (text) => { complained.push(text); console.warn(text); },
  storePlayerFiles,
  offerDownload,
  onExit: (code) => {
    window.kesmaruExit = code;
    if (verifyName === null && shotPasses === null) setStatus('The game has ended: reload the page to play again.');
  },
  onAbort: (what) => { window.kesmaruExit = 'abort'; setStatus(`The game stopped: ${what}`); },
  preRun: [() => {
    if (verifyName === null && shotPasses === null) mountPlayerFolder();
    else Module.ENV.XDG_DATA_HOME = '/scratch';  // a check never touches the player's files
  }],
  onRuntimeInitialized: () => {
    if (verifyName !== null) runVerify();
    else if (shotPasses !== null) runShot();
    else startGame();
  },
};
