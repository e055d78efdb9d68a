#include "engine/export/ImportFile.h"

#include "engine/base/Strings.h"
#include "engine/export/ExportText.h"
#include "engine/table/CsvSource.h"
#include "engine/table/DetectFormat.h"
#include "engine/table/ReadHeader.h"
#include "engine/table/TextForm.h"

namespace mirelo {

namespace {

TextEncodingKind KindOf(const std::string& encoding) {
    return encoding == "Windows-1252" ? TextEncodingKind::Windows1252 : TextEncodingKind::Utf8;
}

// Reads the file as a file that is opened is read: past its byte order mark and a
// "sep=" line naming its delimiter, UTF-16 as UTF-8, with `detect` in the characters
// that read it clearly better than `chars` (a comma or TAB file imported with the set
// ';' would come in as one field per line), and its bytes converted to the table's
// encoding when they are in the other one.
void TakeFilesTextForm(CsvSource& source, const std::string& tableEncoding, FormatChars& chars, bool detect) {
    FileFormat form;
    form.encoding = tableEncoding;
    form.bom = TakeByteOrderMark(source, true);  // UTF-16 comes back as UTF-8
    std::string_view body = source.Bytes().substr(source.Position());
    const size_t separatorLine = SeparatorLine(body, chars);
    body.remove_prefix(separatorLine);
    if (detect) chars = DetectFormatChars(body, chars, separatorLine > 0).chars;
    DetectTextForm(body, form);
    if (form.encoding == tableEncoding) {
        source.SetPosition(static_cast<size_t>(body.data() - source.Bytes().data()));
        return;
    }
    // Records of another encoding would garble the table's letters when it is saved.
    FieldConverter convert(KindOf(form.encoding), KindOf(tableEncoding), false);
    std::string scratch;
    const std::string_view text = convert.Convert(body, scratch);
    source.Assign(text, source.Path());
}

}  // namespace

int ImportFile(Table& table, const std::string& path, const FormatChars& chars, const ReadOptions& options) {
    Table::Step step(table, Str(S_STEP_IMPORT));
    const int before = table.RecordCount();
    CsvSource source;
    if (source.Open(path, table.Messages()) != 0) return -99;
    FormatChars used = chars;
    TakeFilesTextForm(source, table.fileFormat.encoding, used, options.detect);
    source.SetLoneCrEnds(used.delimiter != '\r' && used.quote != '\r');

    int header = ReadHeader(table, source, used, false);
    bool recordsRead = false;
    if (header > 0) {
        if (ReadRecords(table, source, used, options) == 0) return 0;  // cancelled: nothing added
        recordsRead = true;
    }
    const int added = table.RecordCount() - before;
    table.Messages().Message(StrFormat(Str(S_IMPORT_COUNT), added, Str(S_RECORDS_ADDED)), Str(S_IMPORT),
                             MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
    if (recordsRead && table.RecordCount() > 0) {
        table.DeselectAll();
        // Nothing to select when the file held only its header.
        table.SelectAndShow(before, 1);
    }
    return header > 0 ? added : header;
}

}  // namespace mirelo
