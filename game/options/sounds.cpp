/*
 * Reads the wave files up front, brings them to one sample rate and hands them to the output on
 * request. The constructor settles Rate before it resamples or opens the output, and later reloads
 * resample to it too, so it must stay fixed from then on. Play rereads a file whose size or time
 * has changed.
 */
#include "sounds.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>

#include "soundoutput.h"

namespace {
// Play uses the SoundEffect value as the index into Slots, so this order must match that
// enumeration.
const char* const FileNames[] = {"TALVIX0.WAV", "TALVIX1.WAV", "TALVIX2.WAV", "TALVIX3.WAV", "TALVIX4.WAV"};

// Larger files are not sound effects; reading one would hold up the game.
constexpr qint64 LargestFile = 16 * 1024 * 1024;
}  // namespace

SoundEffects::SoundEffects(const QString& programDir, QObject* parent) : QObject(parent) {
  const QString dir = programDir.isEmpty() || programDir.endsWith(u'/') ? programDir : programDir + u'/';
  std::array<std::optional<Wave>, 5> waves;
  bool rateKnown = false;
  for (std::size_t i = 0; i < Slots.size(); ++i) {
    Slots[i].Path = dir + QLatin1String(FileNames[i]);
    waves[i] = Read(Slots[i]);
    // The first readable file sets the rate: if TALVIX0.WAV fails and TALVIX1.WAV has 11025, all
    // become 11025. If none can be read, the default stays.
    if (waves[i] && !rateKnown) {
      Rate = waves[i]->Rate;
      rateKnown = true;
    }
  }
  for (std::size_t i = 0; i < Slots.size(); ++i)
    if (waves[i])
      Slots[i].Sound = std::make_shared<const StereoSamples>(Resampled(waves[i]->Samples, waves[i]->Rate, Rate));
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (!device.isNull()) Output = std::make_unique<SoundOutput>(device, Rate);
}

SoundEffects::~SoundEffects() = default;

QString SoundEffects::Path(SoundEffect effect) const { return Slots.at(static_cast<std::size_t>(effect)).Path; }

void SoundEffects::Play(SoundEffect effect) {
  Slot& slot = Slots.at(static_cast<std::size_t>(effect));
  const QFileInfo file(slot.Path);
  // A missing file is not reloaded, so its samples stay in the slot and serve again if it returns
  // unchanged.
  if (file.isFile() && (file.size() != slot.Size || file.lastModified() != slot.Modified)) Load(slot);
  const std::shared_ptr<const StereoSamples> sound = file.isFile() ? slot.Sound : nullptr;
  // Every request ends the sound before it, even one that only brings the alert sound.
  if (Output) Output->Start(sound);
  if (!sound) Beep();
}

std::optional<Wave> SoundEffects::Read(Slot& slot) {
  const QFileInfo info(slot.Path);
  // Size and time are recorded before any failure can return, so a bad file is not read again
  // until it changes.
  slot.Size = info.size();
  slot.Modified = info.lastModified();
  if (!info.isFile() || slot.Size > LargestFile) return std::nullopt;
  QFile file(slot.Path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return ReadWave(file.readAll());
}

void SoundEffects::Load(Slot& slot) {
  const std::optional<Wave> wave = Read(slot);
  slot.Sound = wave ? std::make_shared<const StereoSamples>(Resampled(wave->Samples, wave->Rate, Rate)) : nullptr;
}

void SoundEffects::Beep() {
  QApplication::beep();
  emit Beeped();
}
