#pragma once
// The game's five sound effects, played through Qt Multimedia. One sound at a time: a new request cuts
// off the one playing. A file that is missing or cannot be played gives the desktop's alert sound instead.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <array>
#include <memory>

#include "gamewindow.h"

class QSoundEffect;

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
    // Holds the decoded copy of the file, is never played itself, and lets each request's player start
    // at once. Its source is empty while the file is not a whole wave file.
    QSoundEffect* Loaded = nullptr;
    // The file as it was when it was copied; a changed file is read again before it plays.
    qint64 Size = -1;
    QDateTime Modified;
    // Requested while its file was still loading: it plays, or beeps, once the load is over.
    bool Pending = false;
  };

  void Load(Slot& slot);
  void LoadDone(Slot& slot);
  void Start(Slot& slot);
  void Beep();

  // Where the copies of the files go that the players read: each with a silent tail, since a player cuts
  // off the end of its sound.
  QTemporaryDir Copies;
  int CopiesMade = 0;
  std::array<Slot, 5> Slots;
  // The sound of the latest request. Each request gets a player of its own: restarting one player
  // while it plays leaves it silent.
  std::unique_ptr<QSoundEffect> Playing;
};
