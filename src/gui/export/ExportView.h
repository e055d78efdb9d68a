#pragma once
// "Export...": the Export dialog on the view's table, then the export of the
// chosen file with the writer its extension names.
class CMirelo01View;

void ExportView(CMirelo01View& view);
