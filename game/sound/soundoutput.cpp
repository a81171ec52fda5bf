// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/sound/soundoutput.h"

#include <QObject>
#include <poll.h>
#include <pthread.h>
#include <pulse/pulseaudio.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "game/sound/soundlog.h"

namespace talvix {

namespace {
using SteadyClock = std::chrono::steady_clock;

constexpr int BytesPerFrame = 2 * 2;
// The stream's target length. The server sets its output's latency to match it, and that latency is
// how long after a request its sound is heard: small enough for a click to feel attached to the mouse,
// large enough that the server is not woken needlessly often while a sound plays.
constexpr int BufferMs = 10;
// Longer than the output's latency, which the stream's target length bounds.
constexpr int TrailMs = 5 * BufferMs;
// How long the server may take to connect or to answer a request before it counts as gone, and the
// sound thread to come back from the client library before it counts as stuck there. A server started
// on demand answers well within it.
constexpr auto AnswerWithin = std::chrono::seconds(5);
// How soon after an attempt a request may try the server again, once it has failed.
constexpr auto RetryAfter = std::chrono::seconds(2);

std::uint32_t BytesFor(int rate, int ms) {
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(rate) * ms / 1000 * BytesPerFrame);
}

SteadyClock::rep Now() { return SteadyClock::now().time_since_epoch().count(); }

void Unref(pa_operation* op) {
  if (op) pa_operation_unref(op);
}
}  // namespace

// What the caller's thread and the sound thread share.
struct SoundOutput::Shared {
  Shared(QObject* context, std::function<void()> unheard)
      : Context(context), Unheard(std::move(unheard)), Wake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
  ~Shared() {
    if (Wake >= 0) ::close(Wake);
  }

  // Tells the caller's thread of a request that was not heard, unless the output is going away.
  void Report() {
    const std::lock_guard lock(Mutex);
    if (!Quit) QMetaObject::invokeMethod(Context, Unheard, Qt::QueuedConnection);
  }

  QObject* const Context;
  const std::function<void()> Unheard;
  const int Wake;  // written by the caller's thread to wake the sound thread

  std::mutex Mutex;
  std::condition_variable Ended;
  // Under Mutex: the requests not yet taken, in order; the output is going; the sound thread has ended.
  std::deque<std::shared_ptr<const StereoSamples>> Requests;
  bool Quit = false;
  bool Finished = false;

  // Since when the sound thread has been away from its wait for events, on SteadyClock; 0 while it waits.
  std::atomic<SteadyClock::rep> BusySince{Now()};
  // No sound thread runs: every request is unheard.
  std::atomic<bool> Dead{false};

  bool Stuck() const {
    const SteadyClock::rep since = BusySince.load();
    return since != 0 && SteadyClock::duration(Now() - since) > AnswerWithin;
  }
};

namespace {

// The sound thread's side: the connection to the server and its one stream. Runs only on that thread.
class Link {
 public:
  Link(SoundOutput::Shared& shared, pa_mainloop* loop) : S(shared), Loop(loop), Api(pa_mainloop_get_api(loop)) {
    Woken = Api->io_new(Api, S.Wake, PA_IO_EVENT_INPUT, &Link::Wakeup, this);
    Connect();
  }
  ~Link() {
    Disconnect();
    if (Woken) Api->io_free(Woken);
  }
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

 private:
  // Starting: the first connection, whose requests wait to play once it is ready. Ready: the stream
  // plays. Retrying: a later connection, while which requests are unheard. Silent: no connection.
  enum class State { Starting, Ready, Retrying, Silent };
  // Resting: the stream is corked. Draining: it plays out the latest request. DrainingStale: it plays
  // out an earlier one, and a new drain follows.
  enum class Play { Resting, Draining, DrainingStale };

  static void Wakeup(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self) {
    eventfd_t count;
    eventfd_read(fd, &count);
    auto* link = static_cast<Link*>(self);
    std::deque<std::shared_ptr<const StereoSamples>> requests;
    {
      const std::lock_guard lock(link->S.Mutex);
      if (link->S.Quit) {
        pa_mainloop_quit(link->Loop, 0);
        return;
      }
      requests.swap(link->S.Requests);
    }
    for (auto& sound : requests) link->Handle(std::move(sound));
  }

  void Handle(std::shared_ptr<const StereoSamples> sound) {
    switch (Current) {
      case State::Ready:
        Begin(sound);
        return;
      case State::Starting:
        // An earlier request still waiting is cut off by this one, as it would have been had it played.
        Waiting = std::move(sound);
        return;
      case State::Retrying:
        if (sound) S.Report();
        return;
      case State::Silent:
        if (sound) S.Report();
        // A server that went away or was not there may be back.
        if (SteadyClock::now() - Attempted >= RetryAfter) Connect();
        return;
    }
  }

  void Connect() {
    const bool first = Attempted == SteadyClock::time_point();
    Disconnect();
    Attempted = SteadyClock::now();
    Current = first ? State::Starting : State::Retrying;
    Context = pa_context_new(Api, "Talvix");
    if (!Context) {
      Fail("no sound server:", PA_ERR_INTERNAL);
      return;
    }
    pa_context_set_state_callback(Context, &Link::ContextChanged, this);
    Expect();  // the stream ready
    // No server is started on the game's behalf.
    if (pa_context_connect(Context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) ContextChanged(Context, this);
  }

  void Disconnect() {
    Unwatch();
    if (Stream) {
      pa_stream_set_state_callback(Stream, nullptr, nullptr);
      pa_stream_disconnect(Stream);
      pa_stream_unref(Stream);
      Stream = nullptr;
    }
    if (Context) {
      pa_context_set_state_callback(Context, nullptr, nullptr);
      pa_context_disconnect(Context);
      pa_context_unref(Context);
      Context = nullptr;
    }
    Playing = Play::Resting;
  }

  void OpenStream() {
    const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(SoundOutput::Rate), 2};
    Stream = pa_stream_new(Context, "Sound effects", &spec, nullptr);
    if (!Stream) {
      Fail("the sound stream failed:", pa_context_errno(Context));
      return;
    }
    pa_stream_set_state_callback(Stream, &Link::StreamChanged, this);
    pa_buffer_attr attr{};
    // Room for the longest sound, written whole at its request.
    attr.maxlength = BytesFor(SoundOutput::Rate, (LongestSoundSeconds + 1) * 1000);
    attr.tlength = BytesFor(SoundOutput::Rate, BufferMs);
    // A sound starts as soon as its first frame is there.
    attr.prebuf = BytesPerFrame;
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    Playing = Play::Resting;
    if (pa_stream_connect_playback(Stream, nullptr, &attr, flags, nullptr, nullptr) < 0) StreamChanged(Stream, this);
  }

  void Begin(const std::shared_ptr<const StereoSamples>& sound) {
    if (Playing == Play::Resting) Unref(pa_stream_cork(Stream, 0, nullptr, nullptr));
    // The flush drops what is still queued, in the server too, so the new sound starts in its place.
    // Its answer shows that the server still listens.
    Expect();
    if (pa_operation* op = pa_stream_flush(Stream, &Link::Flushed, this))
      pa_operation_unref(op);
    else
      Answered();
    if (sound && !sound->empty()) Write(sound->data(), sound->size() * sizeof(qint16));
    // Corking drops what the server has mixed but not yet played; the silence after the sound is what
    // it drops, so the sound's end is heard.
    static const std::vector<char> silence(BytesFor(SoundOutput::Rate, TrailMs), 0);
    Write(silence.data(), silence.size());
    Drain();
  }

  void Write(const void* data, std::size_t bytes) {
    if (pa_stream_write(Stream, data, bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0)
      qCWarning(lcSound) << "a sound was not played:" << pa_strerror(pa_context_errno(Context));
  }

  void Drain() {
    if (Playing != Play::Resting) {
      Playing = Play::DrainingStale;
      return;
    }
    pa_operation* op = pa_stream_drain(Stream, &Link::Drained, this);
    Playing = op ? Play::Draining : Play::Resting;
    Unref(op);
  }

  static void Drained(pa_stream* stream, int, void* self) {
    auto* link = static_cast<Link*>(self);
    if (stream != link->Stream) return;
    if (link->Playing == Play::DrainingStale) {
      link->Playing = Play::Resting;
      link->Drain();
      return;
    }
    // Corked, the stream lets the server rest and suspend its device.
    Unref(pa_stream_cork(stream, 1, nullptr, nullptr));
    link->Playing = Play::Resting;
  }

  // An answer of the server is awaited: the connection, or a flush. With none for AnswerWithin, the
  // server counts as gone.
  void Expect() {
    if (Awaited++ == 0 && Context)
      Watch = pa_context_rttime_new(Context, pa_rtclock_now() + std::chrono::microseconds(AnswerWithin).count(),
                                    &Link::NoAnswer, this);
  }
  void Answered() {
    if (Awaited > 0 && --Awaited == 0) Unwatch();
  }
  void Unwatch() {
    Awaited = 0;
    if (Watch) Api->time_free(Watch);
    Watch = nullptr;
  }
  static void Flushed(pa_stream* stream, int, void* self) {
    auto* link = static_cast<Link*>(self);
    if (stream == link->Stream) link->Answered();
  }
  static void NoAnswer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
    static_cast<Link*>(self)->Fail("the sound server does not answer:", PA_ERR_TIMEOUT);
  }

  // Nothing plays from now on. The first failure after the output played, or of its first connection,
  // says why. The connection is kept until the next attempt, since this may run in its own callback.
  void Fail(const char* what, int error) {
    if (Current == State::Starting || Current == State::Ready)
      qCWarning(lcSound) << what << pa_strerror(error) << "- the alert sound stands in";
    Unwatch();
    Current = State::Silent;
    if (std::exchange(Waiting, nullptr)) S.Report();
  }

  static void ContextChanged(pa_context* context, void* self) {
    auto* link = static_cast<Link*>(self);
    switch (pa_context_get_state(context)) {
      case PA_CONTEXT_READY:
        link->OpenStream();
        break;
      case PA_CONTEXT_FAILED:
      case PA_CONTEXT_TERMINATED:
        link->Fail("no sound server:", pa_context_errno(context));
        break;
      default:
        break;
    }
  }

  static void StreamChanged(pa_stream* stream, void* self) {
    auto* link = static_cast<Link*>(self);
    switch (pa_stream_get_state(stream)) {
      case PA_STREAM_READY:
        link->Current = State::Ready;
        link->Answered();
        // Started at once, with silence if nothing waits: the first sound of a new stream keeps it running
        // for about two seconds while the server fits its output to the stream, better at start-up than
        // at the first sound.
        link->Begin(std::exchange(link->Waiting, nullptr));
        break;
      case PA_STREAM_FAILED:
      case PA_STREAM_TERMINATED:
        link->Fail("the sound stream failed:", pa_context_errno(link->Context));
        break;
      default:
        break;
    }
  }

  SoundOutput::Shared& S;
  pa_mainloop* const Loop;
  pa_mainloop_api* const Api;
  pa_io_event* Woken = nullptr;
  pa_context* Context = nullptr;
  pa_stream* Stream = nullptr;
  pa_time_event* Watch = nullptr;  // armed while an answer is awaited
  State Current = State::Starting;
  Play Playing = Play::Resting;
  int Awaited = 0;                    // answers of the server awaited
  SteadyClock::time_point Attempted;  // when the last connection began; none before the first
  // The latest request made during the first connection, to play once it is ready.
  std::shared_ptr<const StereoSamples> Waiting;
};

// The sound thread's wait for events, which it marks as such for Stuck().
int MarkedPoll(struct pollfd* fds, unsigned long count, int timeout, void* shared) {
  auto& s = *static_cast<SoundOutput::Shared*>(shared);
  s.BusySince = 0;
  const int n = ::poll(fds, count, timeout);
  s.BusySince = Now();
  return n;
}

void Run(const std::shared_ptr<SoundOutput::Shared>& shared) {
  // A file-size limit below the client library's shared memory pool then fails the pool's creation, and
  // the library falls back to private memory, instead of killing the program.
  sigset_t xfsz;
  sigemptyset(&xfsz);
  sigaddset(&xfsz, SIGXFSZ);
  pthread_sigmask(SIG_BLOCK, &xfsz, nullptr);
  if (pa_mainloop* loop = pa_mainloop_new()) {
    pa_mainloop_set_poll_func(loop, &MarkedPoll, shared.get());
    {
      Link link(*shared, loop);
      while (pa_mainloop_iterate(loop, 1, nullptr) >= 0) {
      }
    }
    pa_mainloop_free(loop);
  } else {
    shared->Dead = true;
    qCWarning(lcSound) << "no sound thread could be started - the alert sound stands in";
  }
  const std::lock_guard lock(shared->Mutex);
  shared->Finished = true;
  shared->Ended.notify_all();
}

}  // namespace

SoundOutput::SoundOutput(QObject* context, std::function<void()> unheard)
    : Mailbox(std::make_shared<Shared>(context, std::move(unheard))) {
  if (Mailbox->Wake >= 0) {
    try {
      Thread = std::thread(&Run, Mailbox);
      return;
    } catch (const std::system_error&) {
    }
  }
  Mailbox->Dead = true;
  qCWarning(lcSound) << "no sound thread could be started - the alert sound stands in";
}

SoundOutput::~SoundOutput() {
  std::unique_lock lock(Mailbox->Mutex);
  Mailbox->Quit = true;
  lock.unlock();
  if (!Thread.joinable()) return;
  eventfd_write(Mailbox->Wake, 1);
  // A thread stuck in the client library is left to end with the program; it holds its own share of
  // what it uses.
  lock.lock();
  const bool ended =
      !Mailbox->Stuck() && Mailbox->Ended.wait_for(lock, AnswerWithin, [this] { return Mailbox->Finished; });
  lock.unlock();
  if (ended)
    Thread.join();
  else
    Thread.detach();
}

void SoundOutput::Start(std::shared_ptr<const StereoSamples> sound) {
  if (Mailbox->Dead) {
    if (sound) Mailbox->Unheard();
    return;
  }
  if (Mailbox->Stuck()) {
    if (!std::exchange(WarnedStuck, true))
      qCWarning(lcSound) << "the sound server does not answer - the alert sound stands in";
    if (sound) Mailbox->Unheard();
    return;
  }
  WarnedStuck = false;
  {
    const std::lock_guard lock(Mailbox->Mutex);
    Mailbox->Requests.push_back(std::move(sound));
  }
  eventfd_write(Mailbox->Wake, 1);
}

}  // namespace talvix
