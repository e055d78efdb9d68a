// A plugin that logs how long the desktop program's window thread goes without
// handling events: a 5 ms timer and the paint events, each gap of 100 ms or more
// written with the wall-clock time it ended (seconds), to line it up with the
// steps a script drives. Loaded into the unchanged program by Qt itself:
//   QT_PLUGIN_PATH=build/bench/plugins QT_QPA_GENERIC_PLUGINS=stallprobe STALL_LOG=gaps.txt
//   build/src/gui/mirelo table.csv
// A "tick" gap is the longest the window took no input and did not repaint.
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QGenericPlugin>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

class StallProbe final : public QObject {
    Q_OBJECT
public:
    StallProbe() {
        clock_.start();
        const char* path = std::getenv("STALL_LOG");
        out_ = std::fopen(path ? path : "stall.log", "w");
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] { Gap(lastTick_, "tick"); });
        timer_.start(5);
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~StallProbe() override {
        if (out_) std::fclose(out_);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) Gap(lastPaint_, "paint");
        return false;
    }

private:
    void Gap(qint64& last, const char* what) {
        const qint64 now = clock_.elapsed();
        if (now - last >= 100 && out_) {
            std::fprintf(out_, "%s gap %lld ms ending at %.3f\n", what, static_cast<long long>(now - last),
                         static_cast<double>(QDateTime::currentMSecsSinceEpoch() % 100000000) / 1000.0);
            std::fflush(out_);
        }
        last = now;
    }
    QElapsedTimer clock_;
    QTimer timer_;
    qint64 lastTick_ = 0;
    qint64 lastPaint_ = 0;
    std::FILE* out_ = nullptr;
};

class StallProbePlugin final : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "stall_probe.json")
public:
    QObject* create(const QString&, const QString&) override { return new StallProbe; }
};

}  // namespace

#include "stall_probe.moc"
