#include "platform/EffectPlayer.h"

#include "platform/Wave.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace quirlo {

namespace {

// Qt Multimedia says on the terminal that it found no sound server, in a
// message of no category; a game without sound goes on silently instead.
// QUIRLO_AUDIO_DEBUG=1 shows it again.
QtMessageHandler previousHandler = nullptr;
void quietAudioMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("PulseAudioService:")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}
void installQuietHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!qEnvironmentVariableIsSet("QUIRLO_AUDIO_DEBUG"))
            previousHandler = qInstallMessageHandler(quietAudioMessages);
    });
}

// Every effect is brought to one format, so one output serves them all and
// switching effects never reopens the device.
constexpr int kRate = 44100;

// Hands the sink the samples of the effect that plays now, then a little
// silence, then reports the end, which lets the sink go idle. The silence
// matters: the sound server starts a stream only once its buffer has filled,
// and a click is shorter than that buffer.
class EffectSource : public QIODevice {
public:
    void start(const QByteArray &pcm)
    {
        pcm_ = pcm;
        pcm_.append(QByteArray(kRate / 4 * 2, '\0'));
        pos_ = 0;
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return pcm_.size() - pos_ + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 n = std::min<qint64>(max, pcm_.size() - pos_);
        if (n <= 0)
            return 0;
        std::memcpy(data, pcm_.constData() + pos_, size_t(n));
        pos_ += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray pcm_;
    qint64 pos_ = 0;
};
} // namespace

// Lives on the audio thread; every slot runs there.
class EffectWorker : public QObject {
public:
    void load(const QList<QByteArray> &files)
    {
        for (const QByteArray &f : files)
            effects_.push_back(waveToPcm16(parseWave(f), kRate));
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return;   // no sound device: stay silent
        QAudioFormat format;
        format.setSampleRate(kRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format))
            return;
        sink_ = std::make_unique<QAudioSink>(device, format);
        // 80 ms: the server then starts an effect after about 40 ms instead of
        // the default's 125, so a click follows the press.
        sink_->setBufferSize(kRate * 2 * 80 / 1000);
        source_ = std::make_unique<EffectSource>();
        source_->open(QIODevice::ReadOnly);
        idle_ = std::make_unique<QTimer>();
        idle_->setSingleShot(true);
        idle_->setInterval(3000);
        // Give the device back when no effect has played for a while.
        QObject::connect(idle_.get(), &QTimer::timeout, this, [this] {
            if (sink_ && sink_->state() == QAudio::IdleState)
                sink_->stop();
        });
        QObject::connect(sink_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State s) {
            if (s == QAudio::IdleState)
                idle_->start();
        });
    }

    void play(int n)
    {
        if (!sink_ || n < 1 || n > int(effects_.size()) || effects_[std::size_t(n - 1)].isEmpty())
            return;
        idle_->stop();
        source_->start(effects_[std::size_t(n - 1)]);
        // A sink still open keeps pulling from the source, which now holds the
        // new effect: the old one is cut off without reopening the stream.
        if (sink_->state() == QAudio::StoppedState || sink_->error() != QAudio::NoError)
            sink_->start(source_.get());
        else if (sink_->state() == QAudio::IdleState || sink_->state() == QAudio::SuspendedState) {
            sink_->stop();
            sink_->start(source_.get());
        }
    }

    void shutDown()
    {
        sink_.reset();
        idle_.reset();
        source_.reset();
    }

private:
    std::vector<QByteArray> effects_;
    // Made on the audio thread, so they belong to it.
    std::unique_ptr<EffectSource> source_;
    std::unique_ptr<QTimer> idle_;
    std::unique_ptr<QAudioSink> sink_;   // last: it reads from source_
};

EffectPlayer::EffectPlayer()
{
    installQuietHandler();
    thread_.setObjectName(QStringLiteral("effects"));
    worker_ = new EffectWorker;
    worker_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

EffectPlayer::~EffectPlayer()
{
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->shutDown(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void EffectPlayer::load(const QList<QByteArray> &waveFiles)
{
    QMetaObject::invokeMethod(worker_, [w = worker_, waveFiles] { w->load(waveFiles); });
}

void EffectPlayer::play(int n)
{
    QMetaObject::invokeMethod(worker_, [w = worker_, n] { w->play(n); });
}

} // namespace quirlo
