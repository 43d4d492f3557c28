// The program's one version, used by the version record and by the window's header.
#pragma once

#define QUIBEX_VERSION_MAJOR 2
#define QUIBEX_VERSION_MINOR 0
#define QUIBEX_VERSION_PATCH 0
#define QUIBEX_VERSION_BUILD 0
#define QUIBEX_VERSION_TEXT "2.0.0.0"
