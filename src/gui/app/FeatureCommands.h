#pragma once
// Registers the view commands of every feature module once at start-up.
void RegisterFeatureCommands();
