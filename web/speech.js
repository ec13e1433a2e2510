// The words of every screen (platform/words/words.h): they go to a live region that screen
// readers read, and with the Speak button on, the browser's own speech says them too. The
// status line tells why when the browser cannot speak.
'use strict';

(function (page) {
  // A new text replaces the old ones in the live region, and one the program says after the
  // others (the prompt behind the victory) joins them. The browser's speech says them when the
  // browser can speak: it has voices, or an utterance has started; an utterance that fails
  // turns Speak off and the page says why.
  const SPEAK_SETTING = 'fifteen speak';
  const CANNOT_SPEAK = 'This browser cannot speak here: use a screen reader, or turn on the browser\'s speech.';
  const canvas = document.getElementById('screen');
  const spoken = document.getElementById('spoken');
  const speakButton = document.getElementById('speak');
  let speakingAloud = false;
  let lastWords = null;
  let cannotSpeak = false;
  // What the status line says while the game runs.
  let playStatus = '';
  // Whether an utterance has started or the browser has listed voices: it can speak.
  let heardSpeaking = false;
  // How long Speak waits for either before it tells that the browser cannot speak.
  const SPEECH_PATIENCE_MS = 2000;

  function tellCannotSpeak() {
    if (cannotSpeak) return;
    cannotSpeak = true;
    setSpeakingAloud(false);
    speakButton.dataset.unavailable = 'true';
    page.setStatus(CANNOT_SPEAK);
    say(CANNOT_SPEAK, 'en', true);
  }

  // The status line while the game runs, unless it tells that the browser cannot speak.
  function showPlayStatus(text) {
    playStatus = text;
    page.setStatus(cannotSpeak ? CANNOT_SPEAK : playStatus);
  }

  function speakAloud(words, after) {
    if (!after) speechSynthesis.cancel();
    const utterance = new SpeechSynthesisUtterance(words.text);
    utterance.lang = words.language;
    utterance.addEventListener('start', () => {
      heardSpeaking = true;
    });
    // A cut-off utterance ends with an error too, which says nothing of the browser.
    utterance.addEventListener('error', event => {
      if (event.error !== 'interrupted' && event.error !== 'canceled' && speakingAloud) tellCannotSpeak();
    });
    speechSynthesis.speak(utterance);
  }

  function say(text, language, after) {
    lastWords = { text, language };
    const words = document.createElement('p');
    words.lang = language;
    words.textContent = text;
    // A new node each time, so that the same words again (F1) are still a change.
    if (after) {
      spoken.append(words);
    } else {
      spoken.replaceChildren(words);
    }
    spoken.lang = language;
    if (speakingAloud) speakAloud(lastWords, after);
  }

  function setSpeakingAloud(on) {
    speakingAloud = on;
    speakButton.setAttribute('aria-pressed', String(on));
    try {
      localStorage.setItem(SPEAK_SETTING, on ? '1' : '0');
    } catch (error) {
      // Then it lasts for this page only.
    }
    if (on && lastWords) speakAloud(lastWords, false);
    if (!on) speechSynthesis.cancel();
    if (on) expectSpeech();
  }

  // A browser without voices may fail its utterances without a word.
  function expectSpeech() {
    if (heardSpeaking) return;
    setTimeout(() => {
      if (speakingAloud && !heardSpeaking && speechSynthesis.getVoices().length === 0) tellCannotSpeak();
    }, SPEECH_PATIENCE_MS);
  }

  if (window.speechSynthesis) {
    speechSynthesis.addEventListener('voiceschanged', () => {
      if (speechSynthesis.getVoices().length > 0) heardSpeaking = true;
    });
    heardSpeaking = speechSynthesis.getVoices().length > 0;
    speakButton.addEventListener('click', event => {
      event.currentTarget.blur();
      // A press after the browser could not speak tries again (its speech may be on now).
      if (!speakingAloud && cannotSpeak) {
        cannotSpeak = false;
        delete speakButton.dataset.unavailable;
        page.setStatus(playStatus);
      }
      setSpeakingAloud(!speakingAloud);
      canvas.focus();
    });
    try {
      speakingAloud = localStorage.getItem(SPEAK_SETTING) === '1';
    } catch (error) {
      speakingAloud = false;
    }
    speakButton.setAttribute('aria-pressed', String(speakingAloud));
    if (speakingAloud) expectSpeech();
  } else {
    speakButton.hidden = true;
  }

  Object.assign(page, { say, showPlayStatus });
})(window.fifteenPage = window.fifteenPage || {});
