// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/sound/sounds.h"

#include <QApplication>
#include <QFile>
#include <sys/stat.h>

#include "common/files/files.h"
#include "game/sound/soundlog.h"
#include "game/sound/soundoutput.h"

namespace talvix {

namespace {
const char* const FileNames[] = {"TALVIX0.WAV", "TALVIX1.WAV", "TALVIX2.WAV", "TALVIX3.WAV", "TALVIX4.WAV"};

// Larger files are not sound effects; reading one would hold up the game.
constexpr qint64 LargestFile = 16 * 1024 * 1024;

// The bytes of the regular file at `path`, or an empty result with the reason. A FIFO or a device put in a
// file's place is never opened, so it holds nothing up.
std::optional<QByteArray> ReadFile(const QString& path, QString& why) {
  common::FileBytes read = common::ReadRegularFile(QFile::encodeName(path), LargestFile);
  if (read.Result.ok()) return std::move(read.Bytes);
  why = read.Result.Status == common::FileResult::TooLarge ? QStringLiteral("larger than %1 bytes").arg(LargestFile)
                                                           : read.Result.Reason();
  return std::nullopt;
}

}  // namespace

SoundEffects::SoundEffects(const QString& programDir, QObject* parent)
    : QObject(parent), Output(std::make_unique<SoundOutput>(this, [this] { Beep(); })) {
  const QString dir = programDir.isEmpty() || programDir.endsWith(u'/') ? programDir : programDir + u'/';
  for (std::size_t i = 0; i < Slots.size(); ++i) {
    Slots[i].Path = dir + QLatin1String(FileNames[i]);
    Slots[i].NativePath = QFile::encodeName(Slots[i].Path);
  }
}

SoundEffects::~SoundEffects() = default;

SoundEffects::FileStamp SoundEffects::StampOf(const QByteArray& path) {
  struct stat st {};
  if (::stat(path.constData(), &st) != 0) return {};
  const auto ns = [](const timespec& t) { return qint64{t.tv_sec} * 1000000000 + t.tv_nsec; };
  return {st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}

QString SoundEffects::Path(SoundEffect effect) const { return Slots.at(static_cast<std::size_t>(effect)).Path; }

void SoundEffects::PlaySound(SoundEffect effect) {
  Slot& slot = Slots.at(static_cast<std::size_t>(effect));
  Refresh(slot);
  // Every request ends the sound before it, even one that only brings the alert sound.
  Output->Start(slot.Read);
  if (!slot.Read) Beep();
}

void SoundEffects::Refresh(Slot& slot) {
  // One stat a request: the file is read again only when it changed.
  const FileStamp now = StampOf(slot.NativePath);
  if (slot.Seen == now) return;
  slot.Seen = now;
  QString why;
  const std::optional<QByteArray> bytes = ReadFile(slot.Path, why);
  const std::optional<Wave> wave = bytes ? ReadWave(*bytes) : std::nullopt;
  slot.Read =
      wave ? std::make_shared<const StereoSamples>(Resampled(wave->Samples, wave->Rate, SoundOutput::Rate)) : nullptr;
  if (bytes && !wave)
    why = QStringLiteral("not a PCM wave file of 8 or 16 bits, one or two channels, %1 to %2 Hz, at most %3 s")
              .arg(LeastRate)
              .arg(MostRate)
              .arg(LongestSoundSeconds);
  if (!slot.Read) qCWarning(lcSound).noquote() << slot.Path << "will not play:" << why << "- the alert sound stands in";
}

void SoundEffects::Beep() {
  QApplication::beep();
  emit Beeped();
}

}  // namespace talvix
