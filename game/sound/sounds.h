// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's five sound effects. One sound at a time: a new request cuts off the one playing. A file
// that is missing or cannot be played gives the desktop's alert sound instead.
// Errors: none reach the caller, since playing never holds up the game; a file that will not play is
// heard as the alert sound and leaves a warning in talvix.sound.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "game/rules/gamesound.h"
#include "game/sound/wavefile.h"

namespace talvix {

class SoundOutput;

// The five sound effects: ProgramDir + "TALVIX0.WAV" … "TALVIX4.WAV".
class SoundEffects final : public QObject, public GameSound {
  Q_OBJECT

 public:
  // `programDir` is the folder of the running program, with or without its trailing "/". No file is
  // opened before its effect is first asked for; each request looks at its file again, so a file that
  // went missing, broke or was replaced since is handled as it is now.
  explicit SoundEffects(const QString& programDir, QObject* parent = nullptr);
  ~SoundEffects() override;

  QString Path(SoundEffect effect) const;
  // Starts the effect and returns at once; a new request stops the one playing. A missing or unplayable
  // file gives QApplication::beep() and the game goes on, and so does a sound server that is missing,
  // failed or does not answer (a moment later, once the output knows). Whether sound is on is the
  // caller's business.
  void PlaySound(SoundEffect effect) override;

 signals:
  // Emitted each time the alert sound stands in for an effect that could not be played.
  void Beeped();

 private:
  // What one look at a file (a single stat) tells of it: a file replaced, rewritten or touched since
  // differs in one of these. All zero for no file.
  struct FileStamp {
    quint64 Device = 0, Inode = 0;
    qint64 Size = 0, ModifiedNs = 0, ChangedNs = 0;
    bool operator==(const FileStamp&) const = default;
  };
  static FileStamp StampOf(const QByteArray& path);
  struct Slot {
    QString Path;
    QByteArray NativePath;
    // The file as it was when it was last looked at; a changed file is read again before it plays.
    std::optional<FileStamp> Seen;
    // The file's sound at the output's rate; null while the file is not a whole wave file.
    std::shared_ptr<const StereoSamples> Read;
  };

  void Refresh(Slot& slot);
  void Beep();

  std::array<Slot, 5> Slots;
  std::unique_ptr<SoundOutput> Output;
};

}  // namespace talvix
