// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One playback stream into the desktop's sound server, corked whenever it has nothing to play, so that
// at rest nothing runs in this process or in the server, and a request is heard within the few
// milliseconds of the stream's small buffer. Its own thread talks to the server; requests never wait on it.

#include <memory>

#include "game/sound/wavefile.h"

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace talvix {

class SoundOutput {
 public:
  // Connects in the background. With no server to reach the output stays silent.
  SoundOutput();
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // The frames per second of every sound started; the server converts to its own where they differ.
  static constexpr int Rate = 48000;
  // Cuts off the sound playing and starts `sound`, or only cuts off for none. Returns at once. A request
  // made while the output is still connecting plays once it is ready; with no server it is silent.
  void Start(const std::shared_ptr<const StereoSamples>& sound);

 private:
  // All below runs with the thread's lock held.
  void Connect();
  void Disconnect();
  void OpenStream();
  void Begin(const std::shared_ptr<const StereoSamples>& sound);
  void Drain();
  // The server or the stream is gone: nothing plays from now on, and the first time says why.
  void GoSilent(const char* what, pa_context* context);
  static void ContextChanged(pa_context* context, void* self);
  static void StreamChanged(pa_stream* stream, void* self);
  static void Drained(pa_stream* stream, int success, void* self);

  pa_threaded_mainloop* Loop = nullptr;
  pa_context* Context = nullptr;
  pa_stream* Stream = nullptr;
  bool Ready = false;  // the stream can play
  // The latest request made before the stream was ready, to play once it is.
  std::shared_ptr<const StereoSamples> Waiting;
  bool HasWaiting = false;
  bool Corked = true;
  // Each request is one more; a finished drain corks the stream only if no request came after it began.
  unsigned Requests = 0;
  bool Draining = false;
  unsigned DrainedRequests = 0;
  bool Warned = false;  // the one warning that the output is silent has been given
};

}  // namespace talvix
