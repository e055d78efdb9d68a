/*
 * Starts the program in a fixed order: application names, settings store, paths from the command
 * line, hand-over to a running instance, then the frame with its document hooks and the channel
 * for later starts. Paths from this start and from later ones both end in the frame's OpenPath.
 */
#include "gui/main/CMirelo01App.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include "engine/app/CMyCmd.h"
#include "gui/app/CMainFrame.h"
#include "gui/app/CaptionFit.h"
#include "gui/app/FileDialogFit.h"
#include "gui/app/InstanceChannel.h"
#include "gui/base/QtSettingsStore.h"
#include "gui/main/DocumentSetup.h"
#include "gui/main/ProgramCommands.h"

CMirelo01App::CMirelo01App() = default;
CMirelo01App::~CMirelo01App() = default;

bool CMirelo01App::InitInstance(const QStringList& parameters) {
    // Set before the settings store is created, because Qt derives its default settings location
    // from these two names.
    QCoreApplication::setOrganizationName(QStringLiteral("Corvanth"));
    QCoreApplication::setApplicationName(QStringLiteral("Mirelo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/mirelo.svg")));
    CaptionFit::Install();
    FileDialogFit::Install();
    store_ = std::make_unique<QtSettingsStore>();

    std::vector<std::string> params;
    for (const QString& p : parameters) params.push_back(p.toStdString());
    mirelo::CMyCmd cmd([](const std::string& p) { return QFileInfo::exists(QString::fromStdString(p)); });
    QStringList paths;
    for (const std::string& p : cmd.Paths(params)) paths << QString::fromStdString(p);

    // A start without a file always opens a new instance.
    const bool singleton = store_->ReadInt("Singleton").value_or(0) != 0;
    if (singleton && !paths.isEmpty() && InstanceChannel::HandOver(paths)) return false;

    // The frame gets a plain pointer to the store. store_ is declared before frame_ in the class,
    // so it is destroyed after it.
    frame_ = std::make_unique<CMainFrame>(store_.get(), ProgramCommands());
    InstallDocumentHooks(*frame_);
    channel_ = new InstanceChannel(this);
    connect(channel_, &InstanceChannel::PathsReceived, this, &CMirelo01App::OnPathsHandedOver);
    channel_->Listen();  // when another instance listens already, this one only takes no hand-overs

    frame_->ShowAtSavedPlace();
    for (const QString& p : paths) frame_->OpenPath(p);
    frame_->UpdatePass();
    return true;
}

void CMirelo01App::OnPathsHandedOver(const QStringList& paths) {
    if (!frame_) return;
    if (frame_->isMinimized()) frame_->showNormal();
    frame_->raise();
    frame_->activateWindow();
    // A modal dialog blocks input to the frame, so it must not be left behind the window just
    // raised.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
    for (const QString& p : paths) frame_->OpenPath(p);
}
