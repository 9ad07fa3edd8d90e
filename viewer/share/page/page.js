// The shared transcript, live. The stream's messages carry offsets: the page keeps the text it
// holds with where it starts, and on coming back asks for what it lacks, so that nothing is lost
// or doubled. It only reads: it never sends the viewer anything.
'use strict';

const texts = JSON.parse(document.getElementById('texts').textContent);
const base = document.body.dataset.base;
const view = document.getElementById('transcript');
const shown = document.getElementById('text');
const state = document.getElementById('state');
const newest = document.getElementById('newest');
const sizeInput = document.getElementById('typeSize');
const schemeSelect = document.getElementById('colours');
const kept = 150000;  // characters held; the oldest go beyond this

let run = '';
let seq = -1;
let start = 0;       // the offset of the first character held
let raw = '';        // the characters held, CR and LF as the viewer has them
let following = true;
let delay = 1000;    // before the next try, doubled up to 30 s
let socket = null;
let retry = null;

// CR LF, a lone CR and a lone LF are each one line break, as on the viewer.
function display(text) { return text.replace(/\r\n|\r|\n/g, '\n'); }

function render(appended) {
  const whole = appended === null || raw.length - appended.length > 0 &&
                raw[raw.length - appended.length - 1] === '\r';
  if (whole) shown.textContent = display(raw);
  else shown.appendChild(document.createTextNode(display(appended)));
  if (shown.childNodes.length > 200) shown.textContent = display(raw);
  if (following) view.scrollTop = view.scrollHeight;
}

function apply(m) {
  const held = start + raw.length;
  if (!m.reset && m.run === run && m.at > held) {
    // Text is missing before this change: start afresh rather than show a gap.
    run = '';
    socket.close();
    return;
  }
  if (m.reset || m.run !== run || m.at < start) {
    start = m.at;
    raw = m.text;
    render(null);
  } else if (m.at === held) {
    raw += m.text;
    render(m.text);
  } else {
    raw = raw.slice(0, Math.min(raw.length, m.at - start)) + m.text;
    render(null);
  }
  run = m.run;
  seq = m.seq;
  if (raw.length > kept) {
    start += raw.length - kept;
    raw = raw.slice(raw.length - kept);
  }
}

function say(text) {
  state.textContent = text;
  state.hidden = !text;
}

function connect() {
  retry = null;
  if (socket) return;
  const scheme = location.protocol === 'https:' ? 'wss:' : 'ws:';
  const place = run ? '?run=' + encodeURIComponent(run) + '&seq=' + seq + '&len=' +
                      (start + raw.length) : '';
  socket = new WebSocket(scheme + '//' + location.host + base + '/stream' + place);
  socket.onmessage = (e) => {
    delay = 1000;
    say('');
    apply(JSON.parse(e.data));
  };
  socket.onclose = (e) => {
    socket = null;
    if (e.code === 4001) { say(texts.replaced); return; }
    if (e.code === 1013) say(texts.full);
    else say(e.code === 1001 ? texts.waiting : texts.reconnecting);
    retry = setTimeout(connect, delay * (0.8 + 0.4 * Math.random()));
    delay = Math.min(delay * 2, 30000);
  };
}

// Back at once when the phone wakes or the network returns.
function comeBack() {
  if (socket || document.hidden || state.textContent === texts.replaced) return;
  if (retry) clearTimeout(retry);
  delay = 1000;
  connect();
}

function followAgain() {
  following = true;
  newest.hidden = true;
  view.scrollTop = view.scrollHeight;
}

function setSize(px) {
  view.style.fontSize = px + 'px';
  localStorage.setItem('typeSize', String(px));
  if (following) view.scrollTop = view.scrollHeight;
}

function setScheme(n) {
  document.body.className = 'scheme' + n;
  localStorage.setItem('colours', String(n));
}

function build() {
  document.getElementById('typeSizeLabel').textContent = texts.typeSize;
  document.getElementById('coloursLabel').textContent = texts.colours;
  texts.schemes.forEach((name, i) => schemeSelect.add(new Option(name, String(i))));
  newest.textContent = texts.newest;
  const size = parseInt(localStorage.getItem('typeSize') || '', 10);
  if (size >= 16 && size <= 160) sizeInput.value = String(size);
  setSize(sizeInput.value);
  const scheme = localStorage.getItem('colours');
  if (scheme === '0' || scheme === '1' || scheme === '2') schemeSelect.value = scheme;
  setScheme(schemeSelect.value);
  sizeInput.addEventListener('input', () => setSize(sizeInput.value));
  schemeSelect.addEventListener('change', () => setScheme(schemeSelect.value));
  newest.addEventListener('click', followAgain);
  // Scrolling back stops the following; at the end again, it follows.
  view.addEventListener('scroll', () => {
    following = view.scrollTop + view.clientHeight >= view.scrollHeight - 4;
    newest.hidden = following;
  });
  // A turned phone or a resized window keeps the newest text in view while following.
  window.addEventListener('resize', () => {
    if (following) view.scrollTop = view.scrollHeight;
  });
  document.addEventListener('visibilitychange', comeBack);
  window.addEventListener('online', comeBack);
  connect();
}

build();
