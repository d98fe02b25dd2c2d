// The page around the game: loads the code and the content, keeps the saved data folder in the
// browser's storage, and hands the game its frames, pointer events, canvas size and sound.
//
// Page options (for tests and measuring): ?renderer=software draws without WebGL, ?seed=N seeds
// the game's random generators (default: a new seed at every load, as on the desktop; the same
// seed deals the same boards as the desktop's --seed N), ?scene=NAME starts in that scene,
// ?nosw skips the service worker, ?nofullscreen stays in the page on the first tap, ?keepframes
// keeps a copy of every frame WebGL draws for the renderer test.
"use strict";

(() => {
  const params = new URLSearchParams(location.search);

  // ?seed=N (a whole number that fits the game's 32-bit page seed), else a new one at every load.
  function startSeed() {
    const given = params.get("seed");
    if (given !== null && /^[0-9]{1,10}$/.test(given) && Number(given) <= 0xffffffff) {
      return Number(given);
    }
    if (given !== null) console.log(`web: ?seed= needs a whole number from 0 to 4294967295, not '${given}'`);
    const seed = crypto.getRandomValues(new Uint32Array(1))[0];
    console.log(`web: random seed ${seed} (?seed=${seed} deals the same boards again)`);
    return seed;
  }
  const canvas = document.getElementById("game");
  const MAX_WIDTH = 1920;
  const MAX_HEIGHT = 1080;
  let game = null; // the compiled module once it runs

  // The drawing buffer: the canvas's CSS size times the device pixel ratio, scaled down to fit
  // within 1920x1080 (the size the game is laid out for).
  function bufferSize() {
    const ratio = window.devicePixelRatio || 1;
    let w = Math.max(1, Math.round(canvas.clientWidth * ratio));
    let h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    const scale = Math.min(1, MAX_WIDTH / w, MAX_HEIGHT / h);
    w = Math.max(1, Math.round(w * scale));
    h = Math.max(1, Math.round(h * scale));
    return [w, h];
  }

  function applySize() {
    const [w, h] = bufferSize();
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      if (game) game._pz_resize(w, h);
    }
  }

  // Saves: /data lives in IndexedDB. The game asks for a copy right after each save; requests
  // that come while one is running are folded into one more run after it.
  let persisting = false;
  let persistAgain = false;
  // After the first save the page asks the browser to keep its storage (else it may clear it when
  // space runs short); a refusal changes nothing else.
  let askedToKeep = false;
  function askToKeepSaves() {
    if (askedToKeep || !navigator.storage || !navigator.storage.persist) return;
    askedToKeep = true;
    navigator.storage.persist().then(
      (kept) => console.log("web: persistent storage " + (kept ? "granted" : "refused: the saves stay while the browser keeps them")),
      () => console.log("web: persistent storage not available"));
  }
  function persist() {
    if (persisting) {
      persistAgain = true;
      return;
    }
    persisting = true;
    game.FS.syncfs(false, (err) => {
      persisting = false;
      console.log(err ? "web: could not save to browser storage: " + err : "web: saved to browser storage");
      if (!err) askToKeepSaves();
      if (persistAgain) {
        persistAgain = false;
        persist();
      }
    });
  }

  function mkdirs(FS, path) {
    let at = "";
    for (const part of path.split("/").slice(1, -1)) {
      at += "/" + part;
      if (!FS.analyzePath(at).exists) FS.mkdir(at);
    }
  }

  // Every file is fetched once. What the page fetches itself is counted for the loading
  // picture's bar and copied to this version's offline store; once the game shows, the files it
  // has not fetched yet follow one at a time at low priority (see fetchTheRest).
  const offline = "serviceWorker" in navigator && "caches" in window && !params.has("nosw");
  let store = null; // Promise of this version's offline store, once packages.json has named it
  const waitingCopies = []; // copies fetched before that
  const copies = []; // promises of the copies being put
  function keepCopy(url, response) {
    if (!offline) return;
    if (!store) {
      waitingCopies.push([url, response]);
      return;
    }
    copies.push(store.then((s) => s.put(url, response))
      .catch((e) => console.log("web: could not keep " + url + ": " + e)));
  }
  function openStore(version) {
    if (!offline) return;
    store = caches.open("puzzlezoo-" + version);
    for (const [url, response] of waitingCopies.splice(0)) keepCopy(url, response);
  }

  const bar = document.getElementById("arrived");
  let arrivedBytes = 0;
  let expectedBytes = 0; // what the first frame needs, once packages.json tells
  function arrived(bytes) {
    arrivedBytes += bytes;
    if (expectedBytes > 0) bar.style.transform = "scaleX(" + Math.min(1, arrivedBytes / expectedBytes) + ")";
  }

  const fetches = new Map(); // url -> Promise of its Response (the body counted as it arrives)
  function fetchOnce(url, init) {
    if (!fetches.has(url)) {
      fetches.set(url, fetch(url, init).then((response) => {
        if (!response.ok) throw new Error(url + ": HTTP " + response.status);
        keepCopy(url, response.clone());
        if (!response.body || !window.TransformStream) return response;
        const counted = response.body.pipeThrough(new TransformStream({
          transform(chunk, out) {
            arrived(chunk.byteLength);
            out.enqueue(chunk);
          },
        }));
        return new Response(counted, { headers: response.headers });
      }));
    }
    return fetches.get(url);
  }

  async function fetchPackage(index, name, init) {
    const response = await fetchOnce(index.packages[name].file, init);
    return { name, bytes: new Uint8Array(await response.arrayBuffer()) };
  }

  function installPackage(index, pack) {
    for (const [path, offset, length] of index.packages[pack.name].files) {
      const full = "/assets/" + path;
      mkdirs(game.FS, full);
      game.FS.writeFile(full, pack.bytes.subarray(offset, offset + length));
    }
    console.log("web: content " + pack.name + " ready");
  }

  function announce(name) {
    game.ccall("pz_content_ready", null, ["string"], [name]);
  }

  function savedSettings() {
    try {
      const prefs = JSON.parse(game.FS.readFile("/data/prefs.json", { encoding: "utf8" }));
      if (prefs && typeof prefs === "object") return prefs;
    } catch (e) {
      // No saves yet, or a damaged file: the game itself reports and sets aside a damaged one.
    }
    return {};
  }

  // The location the child plays first: the saved selection, else the first of the chain.
  function firstLocation(index, prefs) {
    const chosen = prefs.SelectedLocationKey;
    if (typeof chosen === "string" && index.packages[chosen]) return chosen;
    return index.locations[0];
  }

  // The language the game speaks, chosen as the game chooses it: a grown-up's choice kept in the
  // settings, else the first of the browser's languages the content speaks, else English.
  function spokenLanguage(index, prefs) {
    const spoken = index.languages || [];
    const wishes = [prefs.LANGUAGE_KEY, ...(navigator.languages || [navigator.language])];
    for (const wish of wishes) {
      if (typeof wish !== "string") continue;
      const code = wish.toLowerCase().split(/[-_.@]/)[0];
      if (spoken.includes(code)) return code;
    }
    return "en";
  }

  // Sound: a 48 kHz Web Audio context made on the first touch (browsers allow sound only after
  // one) and resumed on every touch until it runs. Where the browser has AudioWorklet, a worklet
  // (sound.js) plays blocks of the game's mix that the page sends it as it asks, one block
  // waiting at most: the latency is one block. Elsewhere a ScriptProcessor pulls the mix.
  const BLOCK = 1024; // frames the game mixes at a time: 21 ms at 48 kHz
  let audio = null;
  function mixBlock() {
    const at = game._pz_mix(BLOCK) >> 2;
    return game.HEAPF32.slice(at, at + 2 * BLOCK);
  }
  async function playThroughWorklet() {
    await audio.audioWorklet.addModule("sound.js");
    const node = new AudioWorkletNode(audio, "game-sound", { numberOfInputs: 0, outputChannelCount: [2] });
    const send = () => {
      const block = mixBlock();
      node.port.postMessage(block, [block.buffer]);
    };
    node.port.onmessage = send;
    node.connect(audio.destination);
    send();
    return "an AudioWorklet";
  }
  function playThroughScriptProcessor() {
    const node = audio.createScriptProcessor(BLOCK, 0, 2);
    node.onaudioprocess = (event) => {
      const left = event.outputBuffer.getChannelData(0);
      const right = event.outputBuffer.getChannelData(1);
      const mixed = mixBlock();
      for (let i = 0; i < left.length; ++i) {
        left[i] = mixed[2 * i];
        right[i] = mixed[2 * i + 1];
      }
    };
    node.connect(audio.destination);
    return "a ScriptProcessor";
  }
  function startSound() {
    if (!game) return;
    if (audio) {
      if (audio.state !== "running" && !document.hidden) audio.resume().catch(() => {});
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      audio = new Context({ sampleRate: 48000, latencyHint: "interactive" });
    } catch (e) {
      audio = new Context();
    }
    audio.resume().catch(() => {});
    const worklet = audio.audioWorklet ? playThroughWorklet() : Promise.reject(new Error("no AudioWorklet"));
    worklet.catch(() => playThroughScriptProcessor()).then((how) => {
      console.log("web: sound plays through " + how);
      game._pz_sound_on();
    });
  }

  // Full screen and landscape on the first tap, where the browser offers them.
  let wentFullScreen = false;
  function goFullScreen() {
    if (wentFullScreen || params.has("nofullscreen")) return;
    wentFullScreen = true;
    const el = document.documentElement;
    const request = el.requestFullscreen || el.webkitRequestFullscreen;
    if (!request) return;
    Promise.resolve(request.call(el, { navigationUI: "hide" }))
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape"))
      .catch(() => {});
  }

  const PHASES = { pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3 };
  function onPointer(event) {
    event.preventDefault();
    if (!game) return;
    const phase = PHASES[event.type];
    if (phase === 0) {
      startSound();
      goFullScreen();
      if (canvas.setPointerCapture) {
        try { canvas.setPointerCapture(event.pointerId); } catch (e) { /* already released */ }
      }
    }
    const rect = canvas.getBoundingClientRect();
    const x = (event.clientX - rect.left) * (canvas.width / rect.width);
    const y = (event.clientY - rect.top) * (canvas.height / rect.height);
    const touch = event.pointerType === "mouse" ? 0 : 1;
    game._pz_pointer(event.pointerId, touch, phase, x, y);
  }
  for (const type of Object.keys(PHASES)) canvas.addEventListener(type, onPointer, { passive: false });
  // No scrolling, zooming, long-press menus or double-tap zoom on the game.
  for (const type of ["touchstart", "touchmove", "touchend", "gesturestart", "contextmenu", "dblclick"]) {
    canvas.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }
  document.addEventListener("wheel", (e) => { if (e.ctrlKey) e.preventDefault(); }, { passive: false });

  // Keys and switches (a switch sends Space): the game's own keys, never the page's scrolling.
  const KEYS = { ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3, Tab: 4, " ": 6, Enter: 7, Escape: 8 };
  function onKey(event) {
    if (!game || !(event.key in KEYS)) return;
    event.preventDefault();
    if (event.repeat) return;
    const key = event.key === "Tab" && event.shiftKey ? 5 : KEYS[event.key];
    game._pz_key(key, event.type === "keydown" ? 1 : 0);
  }
  document.addEventListener("keydown", onKey);
  document.addEventListener("keyup", onKey);

  // Game controllers mean the same keys as on the desktop: the d-pad the arrows, A Enter, B and
  // Start Escape, X Space, the right and left shoulders Tab and Shift+Tab. Only pads in the
  // browser's standard layout are read (elsewhere a button's number says nothing about where it
  // sits). Pads are polled: while one is connected, every frame compares the buttons held with
  // the last frame's and sends the changes as key downs and ups; a pad that goes away lets go.
  const PAD_KEYS = [[14, 0], [15, 1], [12, 2], [13, 3], [5, 4], [4, 5], [2, 6], [0, 7], [1, 8], [9, 8]];
  let padKeysHeld = new Set();
  let padConnected = false;
  function connectedPads() {
    const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()) : [];
    return pads.filter((pad) => pad && pad.connected);
  }
  function readPads() {
    const held = new Set();
    for (const pad of connectedPads()) {
      if (pad.mapping !== "standard") continue;
      for (const [button, key] of PAD_KEYS) if (pad.buttons[button]?.pressed) held.add(key);
    }
    for (const key of padKeysHeld) if (!held.has(key)) game._pz_key(key, 0);
    for (const key of held) if (!padKeysHeld.has(key)) game._pz_key(key, 1);
    padKeysHeld = held;
  }
  function padsChanged() {
    padConnected = connectedPads().length > 0;
    if (!padConnected && game) readPads();
  }
  window.addEventListener("gamepadconnected", padsChanged);
  window.addEventListener("gamepaddisconnected", padsChanged);

  // The browser drives the frames; nothing runs while the page is hidden.
  let last = -1;
  let frameRequest = 0;
  let firstFrameDone = null;
  function frame(now) {
    frameRequest = requestAnimationFrame(frame);
    applySize();
    const seconds = last < 0 ? 1 / 60 : Math.min(0.25, Math.max(0, (now - last) / 1000));
    last = now;
    if (padConnected) readPads();
    game._pz_frame(seconds);
    if (firstFrameDone) {
      // Milliseconds since the navigation began, for the benchmark.
      window.pzFirstFrameMs = performance.now();
      console.log("web: first frame " + Math.round(window.pzFirstFrameMs) + " ms after navigation");
      firstFrameDone();
      firstFrameDone = null;
    }
  }
  document.addEventListener("visibilitychange", () => {
    if (!game) return;
    if (document.hidden) {
      cancelAnimationFrame(frameRequest);
      game._pz_hidden(1);
      if (audio) audio.suspend();
    } else {
      game._pz_hidden(0);
      if (audio) audio.resume();
      last = -1;
      frameRequest = requestAnimationFrame(frame);
    }
  });

  // The code streams in while it compiles; its bytes count for the bar.
  function instantiate(imports, receive) {
    const response = fetchOnce("puzzlezoo.wasm");
    const compiled = WebAssembly.instantiateStreaming
      ? WebAssembly.instantiateStreaming(response, imports)
      : response.then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.instantiate(bytes, imports));
    compiled.then((r) => receive(r.instance, r.module), (e) => window.Module.onAbort(e));
    return {};
  }

  // After the first frame, one file at a time at low priority. First the page's own files for
  // the offline copy: what the browser fetched for the page (the page itself, its style and code)
  // is in its HTTP cache, and "force-cache" takes it from there without asking the network again.
  // This runs before the service worker is registered, so the page still fetches on its own.
  async function keepPageFiles(index) {
    for (const file of index.offline) {
      if (fetches.has(file) || file.startsWith("content/")) continue;
      const url = file === "./" || file === "index.html" ? location.href : file; // the page itself
      const response = await fetch(url, { cache: "force-cache", priority: "low" });
      if (response.ok) keepCopy(file, response);
    }
  }

  // Then the content: what the child is likely to need next comes first (the world map's
  // pictures, the selected location, the game boards' files), then the other locations in the
  // order of their chain. A package a scene waits for (pzWant) is fetched at once.
  async function fetchTheRest(index, first, language, wantedEarly) {
    if (offline) {
      await keepPageFiles(index);
      navigator.serviceWorker.register("sw.js").catch((e) => console.log("web: no offline copy: " + e));
    }
    const install = (pack) => {
      installPackage(index, pack);
      announce(pack.name);
    };
    const queue = ["map", first, "play", "voices-" + language]
      .concat(index.locations.filter((n) => n !== first))
      .filter((name) => index.packages[name]);
    // A package in neither the queue nor on its way (another language, chosen by a grown-up
    // during the run) is fetched too.
    game.pzWant = (name) => {
      if (!index.packages[name] || fetches.has(index.packages[name].file)) return;
      if (queue.includes(name)) queue.splice(queue.indexOf(name), 1);
      fetchPackage(index, name).then(install).catch(showFailure);
    };
    for (const name of wantedEarly) game.pzWant(name);
    const low = { priority: "low" };
    while (queue.length) {
      const name = queue.shift();
      if (!fetches.has(index.packages[name].file)) install(await fetchPackage(index, name, low));
    }
    console.log("web: all content ready");
    if (offline) {
      await Promise.all(copies);
      console.log("web: offline copy complete");
    }
  }

  async function start() {
    applySize();
    fetchOnce("puzzlezoo.wasm"); // the largest file starts first; instantiate() takes it up
    const indexRequest = fetchOnce("packages.json").then((r) => r.json());
    const sharedRequest = indexRequest.then((index) => fetchPackage(index, "shared"));
    let likelyLanguage = "en";
    const likelyTitle = indexRequest.then((index) => {
      likelyLanguage = spokenLanguage(index, {});
      return fetchPackage(index, "title-" + likelyLanguage);
    });
    indexRequest.then((index) => {
      openStore(index.version);
      expectedBytes = index.code["puzzlezoo.wasm"] + index.packages.shared.bytes;
      arrived(0);
    }).catch(() => {});
    const runtime = new Promise((resolve, reject) => {
      window.Module = {
        noInitialRun: true,
        print: (text) => console.log(text),
        printErr: (text) => console.error(text),
        instantiateWasm: instantiate,
        onRuntimeInitialized: () => resolve(window.Module),
        onAbort: (what) => reject(new Error(String(what))),
      };
      const script = document.createElement("script");
      script.src = "puzzlezoo.js";
      document.body.appendChild(script);
    });
    game = await runtime;
    game.pzPersist = persist;
    const wantedEarly = []; // what the game asks for before the first frame, fetched after it
    game.pzWant = (name) => wantedEarly.push(name);
    const FS = game.FS;
    FS.mkdir("/data");
    FS.mount(game.IDBFS, {}, "/data");
    await new Promise((resolve) => FS.syncfs(true, (err) => {
      if (err) console.log("web: could not read browser storage: " + err);
      resolve();
    }));
    FS.mkdir("/assets");
    const index = await indexRequest;
    const prefs = savedSettings();
    // The main menu says the title in the spoken language; its other lines follow the first
    // frame. The browser's own languages were guessed from already; saved settings may differ.
    const language = spokenLanguage(index, prefs);
    const title = language === likelyLanguage ? await likelyTitle : await fetchPackage(index, "title-" + language);
    installPackage(index, await sharedRequest);
    installPackage(index, title);

    applySize();
    const software = params.get("renderer") === "software" ? 1 : 0;
    const seed = startSeed();
    const started = game.ccall("pz_start", "number", ["number", "number", "number", "number", "string", "string"], [
      canvas.width, canvas.height, software, seed, params.get("scene") || "", language,
    ]);
    if (!started) return; // the game wrote why on the console and stopped
    if (params.has("keepframes")) game._pz_keep_shown_frames(1);
    // The system's reduced-motion preference, now and whenever it changes.
    const calm = window.matchMedia ? window.matchMedia("(prefers-reduced-motion: reduce)") : null;
    if (calm) {
      game._pz_reduced_motion(calm.matches ? 1 : 0);
      calm.addEventListener("change", (e) => game._pz_reduced_motion(e.matches ? 1 : 0));
    }
    window.pzRunning = true; // tests may call into the game from now on
    announce("shared");
    announce(title.name);
    await new Promise((resolve) => {
      firstFrameDone = resolve;
      frameRequest = requestAnimationFrame(frame);
    });
    document.getElementById("loading").classList.add("gone");
    await fetchTheRest(index, firstLocation(index, prefs), language, wantedEarly);
  }

  // For the grown-up holding the tablet: the game itself never shows text.
  function showFailure(e) {
    console.error("web: the game could not start: " + (e && e.stack || e));
    const note = document.createElement("p");
    note.className = "failure";
    note.textContent = "Puzzle Zoo could not start in this browser. It needs a browser from 2024 or " +
      "later (WebAssembly tail calls and exceptions), such as a current Chrome, Firefox or Safari.";
    document.body.appendChild(note);
  }

  start().catch(showFailure);
})();
