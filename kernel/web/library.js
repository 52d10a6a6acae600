// library.js -- the page's side of the web layer (library.h): canvas, frames, time, audio.
// Every function reaches the page through Module.webPage, the hooks index.html gives each
// instance it starts.
mergeInto(LibraryManager.library, {
    web_put_image: function (rgba, indices, display) {
        var page = Module.webPage;
        var size = page.width * page.height;
        page.putImage(new Uint8ClampedArray(HEAPU8.buffer, rgba, size * 4),
                      HEAPU8.slice(indices, indices + size), HEAPU8.slice(display, display + 768));
    },
    // The instance sleeps here (Asyncify) until the browser's next animation frame.
    web_wait_frame: function () {
        return Asyncify.handleSleep(function (wakeUp) {
            Module.webPage.nextFrame(wakeUp);
        });
    },
    web_frame_painted: function (k, high, low) {
        var hex = (high >>> 0).toString(16).padStart(8, '0') + (low >>> 0).toString(16).padStart(8, '0');
        Module.webPage.framePainted(k, hex);
    },
    web_script_refused: function (text) {
        Module.webPage.scriptRefused(UTF8ToString(text));
    },
    web_hide_pointer: function () {
        Module.webPage.canvas.style.cursor = 'none';
    },
    // The standard layout's buttons 0 (south), 9 (start) and 8 (back, select).
    web_gamepad_read: function (state) {
        var pads = navigator.getGamepads ? navigator.getGamepads() : [];
        var pad = null;
        for (var i = 0; pads && i < pads.length && !pad; i++)
            if (pads[i] && pads[i].connected) pad = pads[i];
        if (!pad) return 0;
        var axis = function (n) {
            var v = Math.round((pad.axes[n] || 0) * 32767);
            return Math.max(-32767, Math.min(32767, v)) | 0;
        };
        var held = function (n) { return pad.buttons[n] && pad.buttons[n].pressed ? 1 : 0; };
        HEAP32[state >> 2] = axis(0);
        HEAP32[(state >> 2) + 1] = axis(1);
        HEAP32[(state >> 2) + 2] = held(0) | held(9) << 1 | held(8) << 2;
        return 1;
    },
    web_now: function () {
        return Math.floor(performance.now()) >>> 0;
    },
    // "unwind" is the exception the runtime takes for a program that left without an error.
    web_walk_ended: function () {
        Module.webPage.walkEnded();
        throw 'unwind';
    },
    web_audio_ready: function () {
        return Module.webPage.audio() ? 1 : 0;
    },
    // The sample rates Web Audio buffers accept.
    web_audio_rate_ok: function (rate) {
        return rate >= 3000 && rate <= 768000 ? 1 : 0;
    },
    web_audio_play: function (samples, length, rate) {
        var page = Module.webPage, audio = page.audio();
        if (!audio) return;
        var buffer = audio.context.createBuffer(1, length, rate);
        var data = buffer.getChannelData(0);
        // 8-bit unsigned samples: 128 is silence.
        for (var i = 0; i < length; i++) data[i] = (HEAPU8[samples + i] - 128) / 128;
        var source = audio.context.createBufferSource();
        source.buffer = buffer;
        source.connect(audio.gain);
        source.start();
        page.source = source;
    },
    web_audio_stop: function () {
        var page = Module.webPage;
        if (page.source) {
            try { page.source.stop(); } catch (e) { /* it had ended */ }
            page.source = null;
        }
    },
    // One gain for the mono sound: the louder of the two channels.
    web_audio_volume: function (left, right) {
        var audio = Module.webPage.audio();
        if (audio) audio.gain.gain.value = Math.max(left, right) / 65535;
    },
});
