#include "soundoutput.h"

#include <QAudioFormat>
#include <QAudioSink>

namespace {
// The sink fetches 20 ms of sound whenever as much has room in its stream, checking every 20 ms, and it
// starts playing only once the server's start-up threshold, about two thirds of the stream, is filled.
// A stream shorter than two fetches therefore never starts, or runs dry whenever a check comes late;
// the server grants about three quarters of what is asked. Each request is heard after about the
// granted length and two fetches, the same time for every request (see SoundChannel).
constexpr int AskedMs = 80;
constexpr int LeastGrantedMs = 50;
constexpr int MostAskedMs = 640;
}  // namespace

SoundOutput::SoundOutput(const QAudioDevice& device, int rate) : Device(device), Rate(rate), Channel(rate) {
  start(QThread::TimeCriticalPriority);
}

SoundOutput::~SoundOutput() {
  quit();
  wait();
}

void SoundOutput::run() {
  QAudioFormat format;
  format.setSampleRate(Rate);
  format.setChannelCount(2);
  format.setSampleFormat(QAudioFormat::Int16);
  QAudioSink sink(Device, format);
  for (int ms = AskedMs;; ms *= 2) {
    sink.setBufferSize(format.bytesForDuration(ms * 1000));
    sink.start(&Channel);
    if (sink.error() != QAudio::NoError) return;
    if (format.durationForBytes(static_cast<qint32>(sink.bufferSize())) >= LeastGrantedMs * 1000 || ms >= MostAskedMs)
      break;
    sink.stop();
  }
  exec();
  sink.stop();
}
