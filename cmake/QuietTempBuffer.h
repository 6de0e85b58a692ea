// Included before every source of the game. libstdc++ 12's std::stable_sort
// calls its own deprecated std::get_temporary_buffer, which clang reports in
// our code; only that header's deprecations are silenced.
#pragma once
#if defined(__clang__) && defined(__cplusplus) && __has_include(<bits/stl_tempbuf.h>)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
#include <bits/stl_tempbuf.h>
#pragma clang diagnostic pop
#endif
