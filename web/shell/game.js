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
  function persist() {
    if (persisting) {
      persistAgain = true;
      return;
    }
    persisting = true;
    game.FS.syncfs(false, (err) => {
      persisting = false;
      console.log(err ? "web: could not save to browser storage: " + err : "web: saved to browser storage");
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

  async function fetchPackage(index, name) {
    const p = index.packages[name];
    const response = await fetch(p.file);
    if (!response.ok) throw new Error("content package " + name + ": HTTP " + response.status);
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

  function announce(name, last) {
    game.ccall("pz_content_ready", null, ["string", "number"], [name, last ? 1 : 0]);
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

  // Sound starts on the first touch (browsers allow it only then) and pulls the game's mixer.
  let audio = null;
  function startSound() {
    if (audio || !game) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      audio = new Context({ sampleRate: 48000, latencyHint: "interactive" });
    } catch (e) {
      audio = new Context();
    }
    const FRAMES = 1024;
    const node = audio.createScriptProcessor(FRAMES, 0, 2);
    node.onaudioprocess = (event) => {
      const left = event.outputBuffer.getChannelData(0);
      const right = event.outputBuffer.getChannelData(1);
      const n = left.length;
      const at = game._pz_mix(n) >> 2;
      const mixed = game.HEAPF32;
      for (let i = 0; i < n; ++i) {
        left[i] = mixed[at + 2 * i];
        right[i] = mixed[at + 2 * i + 1];
      }
    };
    node.connect(audio.destination);
    audio.resume();
    game._pz_sound_on();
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

  // The browser drives the frames; nothing runs while the page is hidden.
  let last = -1;
  let frameRequest = 0;
  let firstFrameDone = null;
  function frame(now) {
    frameRequest = requestAnimationFrame(frame);
    applySize();
    const seconds = last < 0 ? 1 / 60 : Math.min(0.25, Math.max(0, (now - last) / 1000));
    last = now;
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

  async function start() {
    if ("serviceWorker" in navigator && !params.has("nosw")) {
      navigator.serviceWorker.register("sw.js").catch((e) => console.log("web: no offline copy: " + e));
    }
    applySize();
    const indexRequest = fetch("packages.json").then((r) => r.json());
    const sharedRequest = indexRequest.then((index) => fetchPackage(index, "shared"));
    // The first location of the chain is the likely first one: it is fetched before the saved
    // selection can be read, and only a different selection costs a second request.
    const likelyRequest = indexRequest.then((index) => fetchPackage(index, index.locations[0]));
    const runtime = new Promise((resolve, reject) => {
      window.Module = {
        noInitialRun: true,
        print: (text) => console.log(text),
        printErr: (text) => console.error(text),
        onRuntimeInitialized: () => resolve(window.Module),
        onAbort: (what) => reject(new Error(String(what))),
      };
      const script = document.createElement("script");
      script.src = "puzzlezoo.js";
      document.body.appendChild(script);
    });
    game = await runtime;
    game.pzPersist = persist;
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
    const first = firstLocation(index, prefs);
    const locationRequest = first === index.locations[0] ? likelyRequest : fetchPackage(index, first);
    // The main menu says only the title; the language's other lines follow the first frame.
    const language = spokenLanguage(index, prefs);
    const titleRequest = fetchPackage(index, "title-" + language);
    const [shared, location, title] = await Promise.all([sharedRequest, locationRequest, titleRequest]);
    installPackage(index, shared);
    installPackage(index, location);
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
    announce("shared", false);
    announce(title.name, false);
    announce(first, false);
    await new Promise((resolve) => {
      firstFrameDone = resolve;
      frameRequest = requestAnimationFrame(frame);
    });
    // The language's voices, then the other locations arrive while the child plays the first
    // one, in the order of the locations' chain; a scene that waits for one (pzWant) moves it to
    // the front.
    const queue = ["voices-" + language, ...index.locations.filter((name) => name !== first)];
    let prefetched = first === index.locations[0] ? null : likelyRequest;
    const asked = new Set([...queue, "shared", title.name, first]);
    let fetching = null;
    const fetchQueued = async () => {
      while (queue.length) {
        const name = queue.shift();
        const pack = prefetched && name === index.locations[0] ? await prefetched : await fetchPackage(index, name);
        installPackage(index, pack);
        announce(pack.name, queue.length === 0);
      }
      fetching = null;
    };
    // A package the game asks for that is not queued (another language, chosen by a grown-up
    // during the run) is fetched next, even after everything else has arrived.
    game.pzWant = (name) => {
      const at = queue.indexOf(name);
      if (at > 0) queue.unshift(queue.splice(at, 1)[0]);
      if (at < 0 && !asked.has(name) && index.packages[name]) {
        asked.add(name);
        queue.unshift(name);
        if (!fetching) fetching = fetchQueued().catch(showFailure);
      }
    };
    fetching = fetchQueued();
    await fetching;
    console.log("web: all content ready");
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
