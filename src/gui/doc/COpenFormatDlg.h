#pragma once
// Open with Format: the format characters, the text encoding and whether the first
// line names the columns, chosen while a preview shows the first records read so.
#include <QDialog>
#include <QString>
#include <string>

#include "engine/base/FormatChars.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// How a file is to be read when the user chose it.
struct OpenFormat {
    mirelo::FormatChars chars;
    QString encoding = QStringLiteral("UTF-8");  // "UTF-8", "Windows-1252", "UTF-16LE" or "UTF-16BE"
    bool headerLine = true;
};

class COpenFormatDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPreviewRecords = 20;
    // `sample`: the first bytes of the file (SampleOf).
    COpenFormatDlg(const QString& path, const std::string& sample, const OpenFormat& preset,
                   QWidget* parent = nullptr);

    // The first bytes of a file, enough for the preview and for detection.
    static std::string SampleOf(const QString& path);
    // What the program's detection takes for the sample, from the set characters and
    // the preferred encoding.
    static OpenFormat Detected(const std::string& sample, const mirelo::FormatChars& configured,
                               const QString& defaultEncoding);

    OpenFormat Result() const;
    bool Valid() const;

    QComboBox* DelimiterBox() const { return delimiter_; }
    QComboBox* QuoteBox() const { return quote_; }
    QLineEdit* HeaderDelimiterBox() const { return headerDelimiter_; }
    QComboBox* EncodingBox() const { return encoding_; }
    QCheckBox* HeaderLineBox() const { return headerLine_; }
    QTableWidget* Preview() const { return preview_; }
    QPushButton* OkButton() const { return ok_; }
    QLabel* ProblemLabel() const { return problem_; }

private:
    void Changed();
    std::string DelimiterBytes() const;
    std::string QuoteBytes() const;
    std::string HeaderDelimiterBytes() const;

    std::string sample_;
    QComboBox* delimiter_;
    QComboBox* quote_;
    QLineEdit* headerDelimiter_;
    QComboBox* encoding_;
    QCheckBox* headerLine_;
    QTableWidget* preview_;
    QPushButton* ok_;
    QLabel* problem_;
};
