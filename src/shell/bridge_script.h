/*
 * Holds the JavaScript that Bridge::Install injects at document start, and the name of the channel
 * it posts to. The script first installs the bound object, then wraps fetch and XMLHttpRequest,
 * and last replaces document.cookie if a probe cookie is lost. The wrappers keep the native
 * functions before overriding them, and each request still ends in those. For XMLHttpRequest,
 * `open` records the origin, the mode and a not-yet-typed flag in a WeakMap keyed by the request;
 * `setRequestHeader` updates the flag, and `send` reads the record to decide whether the body must
 * be converted.
 */
#pragma once
// The script laid into the window's pages before their own scripts run. It installs the
// bound object `window.appShell` and keeps request bodies readable for the shell.

namespace cv::shell {

// The same name is spelled out in the script as `messageHandlers.cvshell` and in bridge.cpp as the
// signal's detail, so the three have to change together. A message is one JSON text with the
// method and its arguments: Greet('Ann') posts {"method":"Greet","args":["Ann"]} and its promise
// resolves to "Hello Ann, It's show time!". The script converts arguments with Boolean() or
// String() before posting because the native side matches on argument count and type:
// SetInMainPage(1) is sent as true, while a bare 1 would be answered as an unknown method.
inline constexpr const char* kBridgeChannel = "cvshell";

// Converted FormData always gets a new Content-Type, since the receiver needs the boundary
// generated here; a Blob's type is set only if the page gave none. Conversion is asynchronous, so
// a synchronous XMLHttpRequest passes its body through untouched. In the cookie replacement, "a=1;
// max-age=60" is stored in localStorage with an expiry 60000 ms ahead, and plain "a=1" in
// sessionStorage with a null expiry. A write first removes the name from both stores, so one
// cookie never has two values. Max-age wins over expires in either order, and max-age=0 leaves the
// cookie deleted.
inline constexpr const char* kBridgeScript = R"JS((() => {
  'use strict';
  if (window.appShell) return;
  const channel = window.webkit.messageHandlers.cvshell;

  // Each method answers a Promise; a failure rejects it with the error's text.
  const call = (method, ...args) =>
    channel.postMessage(JSON.stringify({ method, args })).catch((err) =>
      Promise.reject(err && typeof err.message === 'string' ? err.message : String(err)));
  const appShell = Object.freeze({
    SetInMainPage: (inMainPage) => call('SetInMainPage', Boolean(inMainPage)),
    QuitApp: () => call('QuitApp'),
    HideSplash: () => call('HideSplash'),
    Greet: (name) => call('Greet', String(name ?? '')),
    OpenBackupFolder: () => call('OpenBackupFolder'),
    SaveBackupFileAs: (name) => call('SaveBackupFileAs', String(name ?? '')),
    SelectBackupFileToImport: () => call('SelectBackupFileToImport'),
  });
  Object.defineProperty(window, 'appShell', { value: appShell, enumerable: true });

  // WebKit cannot hand the shell a request body that holds a Blob (a File in a FormData,
  // for one), so bodies sent to the shell's own origin are turned into bytes first, as
  // multipart/form-data exactly as the browser would have encoded them.
  const own = (url) => {
    try { return new URL(String(url), location.href).origin === location.origin; } catch (e) { return false; }
  };
  const needsBytes = (body) => body instanceof Blob || body instanceof FormData;
  const quote = (s) => String(s).replace(/\r/g, '%0D').replace(/\n/g, '%0A').replace(/"/g, '%22');
  const concat = (chunks) => {
    let size = 0;
    for (const c of chunks) size += c.length;
    const out = new Uint8Array(size);
    let at = 0;
    for (const c of chunks) { out.set(c, at); at += c.length; }
    return out;
  };
  const toBytes = async (body) => {
    if (body instanceof Blob) return { bytes: new Uint8Array(await body.arrayBuffer()), type: body.type };
    const enc = new TextEncoder();
    const boundary = '----cvappFormBoundary' +
      Array.from(crypto.getRandomValues(new Uint8Array(12)), (b) => b.toString(16).padStart(2, '0')).join('');
    const chunks = [];
    for (const [name, value] of body.entries()) {
      const head = `--${boundary}\r\nContent-Disposition: form-data; name="${quote(name)}"`;
      if (typeof value === 'string') {
        chunks.push(enc.encode(`${head}\r\n\r\n${value}\r\n`));
      } else {
        chunks.push(enc.encode(`${head}; filename="${quote(value.name)}"\r\n` +
          `Content-Type: ${value.type || 'application/octet-stream'}\r\n\r\n`));
        chunks.push(new Uint8Array(await value.arrayBuffer()), enc.encode('\r\n'));
      }
    }
    chunks.push(enc.encode(`--${boundary}--\r\n`));
    return { bytes: concat(chunks), type: `multipart/form-data; boundary=${boundary}` };
  };

  const nativeFetch = window.fetch;
  window.fetch = async function (input, init) {
    const url = input instanceof Request ? input.url : input;
    if (init && needsBytes(init.body) && own(url)) {
      const { bytes, type } = await toBytes(init.body);
      const headers = new Headers(init.headers || (input instanceof Request ? input.headers : undefined));
      if (type && (init.body instanceof FormData || !headers.has('Content-Type'))) headers.set('Content-Type', type);
      init = { ...init, body: bytes, headers };
    }
    return nativeFetch.call(this, input, init);
  };

  const xhr = XMLHttpRequest.prototype;
  const nativeOpen = xhr.open, nativeSend = xhr.send, nativeSetHeader = xhr.setRequestHeader;
  const pending = new WeakMap();
  xhr.open = function (method, url, async, ...rest) {
    pending.set(this, { own: own(url), async: async !== false, typed: false });
    return nativeOpen.call(this, method, url, async === undefined ? true : async, ...rest);
  };
  xhr.setRequestHeader = function (name, value) {
    const p = pending.get(this);
    if (p && String(name).toLowerCase() === 'content-type') p.typed = true;
    return nativeSetHeader.call(this, name, value);
  };
  xhr.send = function (body) {
    const p = pending.get(this);
    if (!p || !p.own || !p.async || !needsBytes(body)) return nativeSend.call(this, body);
    toBytes(body).then(({ bytes, type }) => {
      if (type && (body instanceof FormData || !p.typed)) nativeSetHeader.call(this, 'Content-Type', type);
      nativeSend.call(this, bytes);
    }, () => {
      this.dispatchEvent(new ProgressEvent('error'));
      this.dispatchEvent(new ProgressEvent('loadend'));
    });
  };
  // WebKit keeps no cookies for a custom scheme, yet the pages keep a few preferences in
  // cookies. Where a probe cookie does not stick, document.cookie lives in Web Storage:
  // cookies with an expiry in localStorage, session cookies in sessionStorage.
  document.cookie = 'cvapp-probe=1';
  const cookiesKept = document.cookie.includes('cvapp-probe=1');
  document.cookie = 'cvapp-probe=; max-age=0';
  if (!cookiesKept) {
    const key = 'cvapp-cookies';
    const jar = (store) => { try { return JSON.parse(store.getItem(key) || '{}'); } catch (e) { return {}; } };
    const live = (c) => c.exp === null || c.exp > Date.now();
    Object.defineProperty(Document.prototype, 'cookie', {
      configurable: true,
      get() {
        const all = { ...jar(localStorage), ...jar(sessionStorage) };
        return Object.entries(all).filter(([, c]) => live(c)).map(([n, c]) => `${n}=${c.v}`).join('; ');
      },
      set(text) {
        const [pair, ...attrs] = String(text).split(';');
        const eq = pair.indexOf('=');
        if (eq < 0) return;
        const name = pair.slice(0, eq).trim();
        let exp = null;
        for (const attr of attrs) {
          const at = attr.indexOf('=');
          const k = (at < 0 ? attr : attr.slice(0, at)).trim().toLowerCase(), v = at < 0 ? '' : attr.slice(at + 1);
          if (k === 'max-age') exp = Date.now() + Number(v) * 1000;
          else if (k === 'expires' && exp === null) exp = Date.parse(v);
        }
        for (const store of [localStorage, sessionStorage]) {
          const j = jar(store);
          delete j[name];
          store.setItem(key, JSON.stringify(j));
        }
        const cookie = { v: pair.slice(eq + 1).trim(), exp };
        if (!live(cookie)) return;  // an expiry in the past deletes
        const store = exp === null ? sessionStorage : localStorage;
        const j = jar(store);
        j[name] = cookie;
        store.setItem(key, JSON.stringify(j));
      },
    });
  }
})();)JS";

}  // namespace cv::shell
