// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One playback stream into the desktop's sound server, corked whenever it has nothing to play, so that
// at rest nothing runs in this process or in the server, and a request is heard within the few
// milliseconds of the stream's small buffer. A thread of its own talks to the server; a request only
// leaves the sound in that thread's queue, so nothing the server, its socket or its cookie do can hold
// up the caller.
//
// Why the client library is driven directly, on a plain pa_mainloop of this class's own thread:
// - QSoundEffect gives no say over the stream's buffer, whose length is how late a sound is heard (the
//   benchmark measures it after a rest and within a burst of ticks 50 ms apart), nor over corking one
//   stream at rest, and it would bring Qt Multimedia in for five short wave files.
// - pa_threaded_mainloop lets a caller touch the stream only under the loop's lock, which its thread holds
//   while it dispatches; a server that hangs would then hold up the game's thread in each request. Its
//   loop also takes no poll function of ours, and the one here (marking when the thread leaves its wait)
//   is how a thread stuck in the library is told from one at rest.

#include <functional>
#include <memory>
#include <thread>

#include "game/sound/wavefile.h"

class QObject;

namespace talvix {

class SoundOutput {
 public:
  // Connects in the background. `unheard` runs on the thread of `context` once for each request with a
  // sound that the output could not play: no server, a server that failed or one that does not answer.
  SoundOutput(QObject* context, std::function<void()> unheard);
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // The frames per second of every sound started; the server converts to its own where they differ.
  static constexpr int Rate = 48000;
  // Cuts off the sound playing and starts `sound`, or only cuts off for none. Returns at once. A request
  // made while the output first connects plays once it is ready.
  void Start(std::shared_ptr<const StereoSamples> sound);

  struct Shared;

 private:
  std::shared_ptr<Shared> Mailbox;
  std::thread Thread;
  bool WarnedStuck = false;  // the one warning that the sound thread does not answer has been given
};

}  // namespace talvix
