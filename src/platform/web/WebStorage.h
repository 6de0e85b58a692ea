#pragma once
// The data folder of the web page. The page keeps it in the browser's IndexedDB: before
// the game starts it mounts the folder and reads it back (pre.js), and it takes a lock that
// only one tab holds. Here the folder's claim asks that lock, and each change to the folder
// is flushed to IndexedDB once the frame that made it has ended, in one transaction, so
// that a closed tab leaves the old files or the new ones.
#include <functional>

namespace kagura {

class Storage;

// What became of a flush: written, refused for lack of room (the browser's quota), or failed.
enum class WebFlush { Written, QuotaExceeded, Failed };

// Connects the folder to the page's storage; `flushed` hears of every flush that ends. A null
// storage only stops the listening.
void ConnectWebStorage(Storage* storage, std::function<void(WebFlush)> flushed);

}  // namespace kagura
