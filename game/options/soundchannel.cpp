#include "soundchannel.h"

#include <QMutexLocker>
#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t MostPending = 16;
constexpr qint64 BytesPerFrame = 2 * sizeof(qint16);
constexpr qint64 SpanUs = 100000;
}  // namespace

SoundChannel::SoundChannel(int rate) : Rate(rate) {
  Pending.reserve(MostPending);
  open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void SoundChannel::Start(std::shared_ptr<const StereoSamples> sound) {
  const Clock::time_point now = Clock::now();
  const QMutexLocker lock(&Mutex);
  if (Pending.size() == MostPending) Pending.erase(Pending.begin());
  Pending.push_back({std::move(sound), now});
}

qint64 SoundChannel::readData(char* data, qint64 maxSize) {
  const qint64 now = Us(Clock::now());
  const qint64 frames = maxSize / BytesPerFrame;
  const qint64 start = Handed * 1000000 / Rate;  // the play time of this block's first frame
  const qint64 blockUs = frames * 1000000 / Rate;
  auto* out = reinterpret_cast<qint16*>(data);
  const QMutexLocker lock(&Mutex);
  if (now - SpanStartUs >= SpanUs) {
    LateUs = LatestUs;
    LatestUs = now - start;
    SpanStartUs = now;
  } else {
    LatestUs = std::max(LatestUs, now - start);
  }
  const qint64 late = std::max(LateUs, LatestUs);
  // Each sound starts two blocks' time after its request by the clock of the frames: one block while the
  // request waits for the next read, one for how much earlier than the latest a read may come. So every
  // sound starts as long after its request as every other, however the requests fall between reads.
  qint64 done = 0;
  auto next = Pending.begin();
  for (; next != Pending.end(); ++next) {
    const qint64 due = Us(next->When) - late + 2 * blockUs;
    const qint64 at = std::max(done, (due - start) * Rate / 1000000);
    if (at >= frames) break;
    Render(out, done, at);
    done = at;
    Playing = std::move(next->Sound);
    Position = 0;
  }
  Pending.erase(Pending.begin(), next);
  Render(out, done, frames);
  Handed += frames;
  return frames * BytesPerFrame;
}

qint64 SoundChannel::Us(Clock::time_point t) const {
  return std::chrono::duration_cast<std::chrono::microseconds>(t - Epoch).count();
}

void SoundChannel::Render(qint16* out, qint64 from, qint64 to) {
  const auto wanted = static_cast<std::size_t>(to - from) * 2;
  const std::size_t left = Playing ? Playing->size() - Position : 0;
  const std::size_t copied = std::min(wanted, left);
  if (copied) std::memcpy(out + from * 2, Playing->data() + Position, copied * sizeof(qint16));
  std::memset(out + from * 2 + static_cast<qint64>(copied), 0, (wanted - copied) * sizeof(qint16));
  Position += copied;
  if (Playing && Position == Playing->size()) Playing.reset();
}
