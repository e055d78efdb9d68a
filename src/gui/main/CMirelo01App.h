#pragma once
// The application: settings location, the single-instance hand-over, the frame,
// the command line and paths handed over by later starts.
#include <QObject>
#include <QStringList>
#include <memory>

class CMainFrame;
class InstanceChannel;
class QtSettingsStore;

class CMirelo01App : public QObject {
    Q_OBJECT
public:
    CMirelo01App();
    ~CMirelo01App() override;
    // False when this start handed its paths to a running instance and should end.
    bool InitInstance(const QStringList& parameters);
    CMainFrame* MainFrame() const { return frame_.get(); }
    // Brings the running window forward, its modal dialog in front, and opens `paths`.
    void OnPathsHandedOver(const QStringList& paths);

private:
    std::unique_ptr<QtSettingsStore> store_;
    std::unique_ptr<CMainFrame> frame_;
    InstanceChannel* channel_ = nullptr;
};
