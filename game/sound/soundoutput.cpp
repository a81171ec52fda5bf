// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/sound/soundoutput.h"

#include <pulse/pulseaudio.h>

#include <utility>
#include <vector>

#include "game/sound/soundlog.h"

namespace talvix {

namespace {
constexpr int BytesPerFrame = 2 * 2;
// The stream's target length. The server sets its output's latency to match it, and that latency is
// how long after a request its sound is heard: small enough for a click to feel attached to the mouse,
// large enough that the server is not woken needlessly often while a sound plays.
constexpr int BufferMs = 10;
// Longer than the output's latency, which the stream's target length bounds.
constexpr int TrailMs = 5 * BufferMs;

std::uint32_t BytesFor(int rate, int ms) {
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(rate) * ms / 1000 * BytesPerFrame);
}

// Lock of the output's thread for one scope.
class Locked {
 public:
  explicit Locked(pa_threaded_mainloop* loop) : Loop(loop) { pa_threaded_mainloop_lock(Loop); }
  ~Locked() { pa_threaded_mainloop_unlock(Loop); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  pa_threaded_mainloop* Loop;
};

void Unref(pa_operation* op) {
  if (op) pa_operation_unref(op);
}
}  // namespace

SoundOutput::SoundOutput() : Loop(pa_threaded_mainloop_new()) {
  if (!Loop) return;
  const Locked lock(Loop);
  if (pa_threaded_mainloop_start(Loop) < 0) {
    qCWarning(lcSound) << "no sound thread could be started; the game runs silent";
    Warned = true;
    return;
  }
  Connect();
}

SoundOutput::~SoundOutput() {
  if (!Loop) return;
  pa_threaded_mainloop_stop(Loop);
  Disconnect();
  pa_threaded_mainloop_free(Loop);
}

void SoundOutput::Start(const std::shared_ptr<const StereoSamples>& sound) {
  if (!Loop) return;
  const Locked lock(Loop);
  // A server that went away or was not there may be back: try again, at the cost of this request.
  if (!Context || !PA_CONTEXT_IS_GOOD(pa_context_get_state(Context)) ||
      (Stream && !PA_STREAM_IS_GOOD(pa_stream_get_state(Stream)))) {
    Disconnect();
    Connect();
  }
  if (!Ready) {
    Waiting = sound;
    HasWaiting = true;
    return;
  }
  Begin(sound);
}

void SoundOutput::Begin(const std::shared_ptr<const StereoSamples>& sound) {
  ++Requests;
  if (Corked) {
    Unref(pa_stream_cork(Stream, 0, nullptr, nullptr));
    Corked = false;
  }
  // The flush drops what is still queued, in the server too, so the new sound starts in its place.
  Unref(pa_stream_flush(Stream, nullptr, nullptr));
  if (sound && !sound->empty()) {
    const std::size_t bytes = sound->size() * sizeof(qint16);
    if (pa_stream_write(Stream, sound->data(), bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0)
      qCWarning(lcSound) << "a sound was not played:" << pa_strerror(pa_context_errno(Context));
  }
  // Corking drops what the server has mixed but not yet played; the silence after the sound is what
  // it drops, so the sound's end is heard.
  static const std::vector<char> silence(BytesFor(Rate, TrailMs), 0);
  pa_stream_write(Stream, silence.data(), silence.size(), nullptr, 0, PA_SEEK_RELATIVE);
  Drain();
}

void SoundOutput::Connect() {
  Context = pa_context_new(pa_threaded_mainloop_get_api(Loop), "Talvix");
  if (!Context) return;
  pa_context_set_state_callback(Context, &SoundOutput::ContextChanged, this);
  // No server is started on the game's behalf: with none, the game is silent.
  if (pa_context_connect(Context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) ContextChanged(Context, this);
}

void SoundOutput::Disconnect() {
  if (Stream) {
    pa_stream_set_state_callback(Stream, nullptr, nullptr);
    pa_stream_disconnect(Stream);
    pa_stream_unref(Stream);
    Stream = nullptr;
  }
  if (Context) {
    pa_context_set_state_callback(Context, nullptr, nullptr);
    pa_context_disconnect(Context);
    pa_context_unref(Context);
    Context = nullptr;
  }
  Ready = false;
  Corked = true;
  Draining = false;
}

void SoundOutput::OpenStream() {
  const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(Rate), 2};
  Stream = pa_stream_new(Context, "Sound effects", &spec, nullptr);
  if (!Stream) return;
  pa_stream_set_state_callback(Stream, &SoundOutput::StreamChanged, this);
  pa_buffer_attr attr{};
  // Room for the longest sound, written whole at its request.
  attr.maxlength = BytesFor(Rate, (LongestSoundSeconds + 1) * 1000);
  attr.tlength = BytesFor(Rate, BufferMs);
  // A sound starts as soon as its first frame is there.
  attr.prebuf = BytesPerFrame;
  attr.minreq = static_cast<std::uint32_t>(-1);
  attr.fragsize = static_cast<std::uint32_t>(-1);
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
  Corked = true;
  if (pa_stream_connect_playback(Stream, nullptr, &attr, flags, nullptr, nullptr) < 0) StreamChanged(Stream, this);
}

void SoundOutput::Drain() {
  if (Draining) return;
  DrainedRequests = Requests;
  pa_operation* op = pa_stream_drain(Stream, &SoundOutput::Drained, this);
  Draining = op != nullptr;
  Unref(op);
}

void SoundOutput::ContextChanged(pa_context* context, void* self) {
  auto* out = static_cast<SoundOutput*>(self);
  switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
      out->Warned = false;
      out->OpenStream();
      break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
      out->GoSilent("no sound server:", context);
      break;
    default:
      break;
  }
}

void SoundOutput::GoSilent(const char* what, pa_context* context) {
  if (!Warned) qCWarning(lcSound) << what << pa_strerror(pa_context_errno(context)) << "- the game runs silent";
  Warned = true;
  Ready = false;
  HasWaiting = false;
  Waiting.reset();
}

void SoundOutput::StreamChanged(pa_stream* stream, void* self) {
  auto* out = static_cast<SoundOutput*>(self);
  switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
      out->Ready = true;
      // Started at once, with silence if nothing waits: the first sound of a new stream keeps it running
      // for about two seconds while the server fits its output to the stream, better at start-up than
      // at the first sound.
      out->Begin(std::exchange(out->Waiting, nullptr));
      out->HasWaiting = false;
      break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
      out->GoSilent("the sound stream failed:", out->Context);
      break;
    default:
      break;
  }
}

void SoundOutput::Drained(pa_stream* stream, int, void* self) {
  auto* out = static_cast<SoundOutput*>(self);
  if (stream != out->Stream) return;
  out->Draining = false;
  if (out->DrainedRequests != out->Requests) {
    out->Drain();
    return;
  }
  // Corked, the stream lets the server rest and suspend its device.
  Unref(pa_stream_cork(stream, 1, nullptr, nullptr));
  out->Corked = true;
}

}  // namespace talvix
