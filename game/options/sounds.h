#pragma once
// The game's five sound effects. One sound at a time: a new request cuts off the one playing. A file
// that is missing or cannot be played gives the desktop's alert sound instead.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <array>
#include <memory>

#include "gamewindow.h"
#include "wavefile.h"

class SoundOutput;

// The five sound effects: ProgramDir + "TALVIX0.WAV" … "TALVIX4.WAV".
class SoundEffects : public QObject {
  Q_OBJECT

 public:
  // `programDir` is the folder of the running program, with or without its trailing "/". The files are
  // read ahead, but each request looks at its file again, so a file that went missing, broke or was
  // replaced since is handled as it is now.
  explicit SoundEffects(const QString& programDir, QObject* parent = nullptr);
  ~SoundEffects() override;

  QString Path(SoundEffect effect) const;
  // Starts the effect and returns at once; a new request stops the one playing. A missing or unplayable
  // file gives QApplication::beep() and the game goes on. Whether sound is on is the caller's business.
  // With no audio output at all, requests are silent.
  void Play(SoundEffect effect);

 signals:
  // Emitted each time the alert sound stands in for an effect that could not be played.
  void Beeped();

 private:
  struct Slot {
    QString Path;
    // The file as it was when it was read; a changed file is read again before it plays.
    qint64 Size = -1;
    QDateTime Modified;
    // Null while the file is not a whole wave file.
    std::shared_ptr<const StereoSamples> Sound;
  };

  // The file's samples as they are now, at their own rate.
  static std::optional<Wave> Read(Slot& slot);
  void Load(Slot& slot);
  void Beep();

  std::array<Slot, 5> Slots;
  // The rate of the output, which every sound is brought to: that of the first file read.
  int Rate = 22050;
  // Null with no audio output.
  std::unique_ptr<SoundOutput> Output;
};
