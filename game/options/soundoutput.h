#pragma once
// One audio stream, open while this lives, on a thread of its own so that it is fed on time even while
// the game's thread is busy and handles no events.

#include <QAudioDevice>
#include <QThread>
#include <memory>

#include "soundchannel.h"

class SoundOutput : public QThread {
 public:
  // 16-bit stereo at `rate` frames per second into `device`.
  SoundOutput(const QAudioDevice& device, int rate);
  ~SoundOutput() override;

  // Cuts off the sound playing and starts `sound`, or silence for none; returns at once.
  void Start(std::shared_ptr<const StereoSamples> sound) { Channel.Start(std::move(sound)); }

 protected:
  void run() override;

 private:
  const QAudioDevice Device;
  const int Rate;
  SoundChannel Channel;
};
