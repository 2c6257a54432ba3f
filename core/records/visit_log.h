// corvant.log: opened for appending when the visit starts, kept open for the run.
#pragma once

#include <string>

namespace corvanta {

class VisitLog {
 public:
  explicit VisitLog(const std::string& path);
  ~VisitLog();
  void Write(const std::string& line);  // one plain line, CR LF

 private:
  int fd_ = -1;
};

}  // namespace corvanta
