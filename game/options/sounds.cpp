#include "sounds.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>
#include <optional>

namespace {
const char* const FileNames[] = {"TALVIX0.WAV", "TALVIX1.WAV", "TALVIX2.WAV", "TALVIX3.WAV", "TALVIX4.WAV"};

// Larger files are not sound effects; reading one would hold up the game.
constexpr qint64 LargestFile = 16 * 1024 * 1024;
// Silence put after each sound. A player stops its output once it has handed over the last sample,
// which throws away what the audio server still buffers (about a tenth of a second here); without the
// silence the end of every sound, and all of a short one, would be lost.
constexpr int TailMs = 500;

// Little-endian numbers at `at`, which the caller has checked to lie inside `b`.
quint32 LittleEndian(const QByteArray& b, qsizetype at, int bytes) {
  quint32 v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uchar>(b.at(at + i));
  return v;
}
quint32 Le32(const QByteArray& b, qsizetype at) { return LittleEndian(b, at, 4); }
quint16 Le16(const QByteArray& b, qsizetype at) { return static_cast<quint16>(LittleEndian(b, at, 2)); }

void Put32(QByteArray& b, quint32 v) {
  v = qToLittleEndian(v);
  b.append(reinterpret_cast<const char*>(&v), 4);
}

// `wave` made into a plain wave file of its format and samples followed by the silent tail, if it is a
// whole PCM wave file of 8 or 16 bits, one or two channels. Qt's loader waits forever for the rest of a
// file that is empty or cut short, and with it every later change of any effect's source, so such a
// file must never reach it.
std::optional<QByteArray> WithTail(const QByteArray& wave) {
  if (wave.size() < 12 || !wave.startsWith("RIFF") || wave.mid(8, 4) != "WAVE") return std::nullopt;
  qsizetype format = -1;  // where the format chunk's 16 bytes start
  for (qsizetype at = 12; at + 8 <= wave.size();) {
    const QByteArray id = wave.mid(at, 4);
    const qsizetype length = Le32(wave, at + 4);
    const qsizetype body = at + 8;
    if (length > wave.size() - body) return std::nullopt;
    if (id == "fmt ") {
      if (length < 16) return std::nullopt;
      const quint16 tag = Le16(wave, body);
      const quint16 channels = Le16(wave, body + 2);
      const quint16 bits = Le16(wave, body + 14);
      if (tag != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16)) return std::nullopt;
      format = body;
    } else if (id == "data") {
      if (format < 0) return std::nullopt;
      const quint32 rate = Le32(wave, format + 4);
      const quint16 block = Le16(wave, format + 12);
      const quint16 bits = Le16(wave, format + 14);
      if (rate == 0 || rate > 192000 || block != Le16(wave, format + 2) * bits / 8) return std::nullopt;
      const qsizetype samples = length / block * block;
      const qsizetype tail = qsizetype{rate} * TailMs / 1000 * block;
      QByteArray out("RIFF");
      Put32(out, static_cast<quint32>(4 + 8 + 16 + 8 + samples + tail));
      out.append("WAVEfmt ");
      Put32(out, 16);
      out.append(wave.mid(format, 16));
      out.append("data");
      Put32(out, static_cast<quint32>(samples + tail));
      out.append(wave.mid(body, samples));
      out.append(tail, bits == 8 ? '\x80' : '\0');
      return out;
    }
    at = body + length + (length & 1);
  }
  return std::nullopt;
}
}  // namespace

SoundEffects::SoundEffects(const QString& programDir, QObject* parent) : QObject(parent) {
  const QString dir = programDir.isEmpty() || programDir.endsWith(u'/') ? programDir : programDir + u'/';
  for (std::size_t i = 0; i < Slots.size(); ++i) {
    Slot& slot = Slots[i];
    slot.Path = dir + QLatin1String(FileNames[i]);
    slot.Loaded = new QSoundEffect(this);
    connect(slot.Loaded, &QSoundEffect::statusChanged, this, [this, &slot] { LoadDone(slot); });
    if (QFileInfo(slot.Path).isFile()) Load(slot);
  }
}

// The player goes before the loaded samples it shares.
SoundEffects::~SoundEffects() { Playing.reset(); }

QString SoundEffects::Path(SoundEffect effect) const { return Slots.at(static_cast<std::size_t>(effect)).Path; }

void SoundEffects::Play(SoundEffect effect) {
  Slot& slot = Slots.at(static_cast<std::size_t>(effect));
  // Every request ends the sound before it, even one that only brings the alert sound.
  Playing.reset();
  for (Slot& other : Slots) other.Pending = false;
  const QFileInfo file(slot.Path);
  if (!file.isFile()) {
    Beep();
    return;
  }
  if (file.size() != slot.Size || file.lastModified() != slot.Modified) Load(slot);
  if (slot.Loaded->source().isEmpty()) {
    Beep();
    return;
  }
  switch (slot.Loaded->status()) {
    case QSoundEffect::Ready:
      Start(slot);
      break;
    case QSoundEffect::Loading:
      slot.Pending = true;
      break;
    case QSoundEffect::Null:
    case QSoundEffect::Error:
      Beep();
      break;
  }
}

void SoundEffects::Load(Slot& slot) {
  const QFileInfo info(slot.Path);
  slot.Size = info.size();
  slot.Modified = info.lastModified();
  slot.Loaded->setSource(QUrl());
  if (!Copies.isValid() || slot.Size > LargestFile) return;
  QFile file(slot.Path);
  if (!file.open(QIODevice::ReadOnly)) return;
  const std::optional<QByteArray> wave = WithTail(file.readAll());
  if (!wave) return;
  // A new name for each copy: the decoded samples are kept by name.
  QFile copy(Copies.filePath(QStringLiteral("%1-%2").arg(++CopiesMade).arg(info.fileName())));
  if (!copy.open(QIODevice::WriteOnly) || copy.write(*wave) != wave->size()) return;
  copy.close();
  slot.Loaded->setSource(QUrl::fromLocalFile(copy.fileName()));
}

void SoundEffects::LoadDone(Slot& slot) {
  if (!slot.Pending) return;
  const QSoundEffect::Status status = slot.Loaded->status();
  if (status == QSoundEffect::Ready) {
    slot.Pending = false;
    Start(slot);
  } else if (status == QSoundEffect::Error) {
    slot.Pending = false;
    Beep();
  }
}

void SoundEffects::Start(Slot& slot) {
  // Without an output a player would only complain on each request.
  if (QMediaDevices::defaultAudioOutput().isNull()) return;
  // The samples are decoded already and shared by name, so the new player is ready at once.
  Playing = std::make_unique<QSoundEffect>();
  Playing->setSource(slot.Loaded->source());
  Playing->play();
}

void SoundEffects::Beep() {
  QApplication::beep();
  emit Beeped();
}
