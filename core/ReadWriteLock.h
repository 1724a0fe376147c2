#pragma once
// A multi-reader / single-writer lock whose writer may re-enter: a thread that holds write access
// may take write or read access again (each taken access is released once). Readers never
// upgrade to writers: a thread holding only read access must release it before writing.
#include <condition_variable>
#include <mutex>
#include <thread>

namespace yl {

class TReadWriteLock {
public:
  void BeginRead();
  void EndRead();
  void BeginWrite();
  void EndWrite();

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int readers_ = 0;         // read accesses held by threads other than the writer
  int writeDepth_ = 0;      // write and read accesses the writer holds
  std::thread::id writer_;  // meaningful while writeDepth_ > 0
};

}  // namespace yl
