#pragma once
// The samples an audio output pulls: the sound of the latest request from its start, and silence when
// none plays. Requests come from one thread while the output reads from another.

#include <QIODevice>
#include <QMutex>
#include <chrono>
#include <limits>
#include <memory>
#include <vector>

#include "wavefile.h"

class SoundChannel : public QIODevice {
 public:
  // `rate`: the frames per second of every sound started and of what is read.
  explicit SoundChannel(int rate);

  // Cuts off the sound playing and starts `sound`, or silence for none. Never waits for the reader.
  void Start(std::shared_ptr<const StereoSamples> sound);

  bool isSequential() const override { return true; }
  // Never at its end: the output keeps pulling, so a request is heard without starting the stream anew.
  bool atEnd() const override { return false; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Request {
    std::shared_ptr<const StereoSamples> Sound;
    Clock::time_point When;
  };

  // Copies frames [from, to) of the output into `out` from the sound playing, or silence past its end.
  void Render(qint16* out, qint64 from, qint64 to);
  // Microseconds since this channel was made.
  qint64 Us(Clock::time_point t) const;

  const int Rate;
  const Clock::time_point Epoch = Clock::now();
  QMutex Mutex;
  // Requests not yet begun, oldest first; a full list drops its oldest, which a later one cuts off.
  std::vector<Request> Pending;
  std::shared_ptr<const StereoSamples> Playing;
  std::size_t Position = 0;  // the next sample of `Playing`
  qint64 Handed = 0;         // frames read so far
  // How long after its play time by the clock of the frames a block is read: the reader fetches blocks
  // at the pace they play, so at most this is the same for all reads but those delayed on their way.
  // Taken as the latest of the last two spans of `SpanUs`, which soon forgets the reads of the stream's
  // start, a delayed read, and any drift of the speakers' clock from this one.
  qint64 LateUs = std::numeric_limits<qint64>::min();    // the latest of the span before
  qint64 LatestUs = std::numeric_limits<qint64>::min();  // the latest of the present span
  qint64 SpanStartUs = 0;
};
