#pragma once
// Registers "Export..." and "Import..." with the view command registry.
void RegisterExportCommands();
