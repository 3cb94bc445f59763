// Opening, sharing and closing the run's files.
#include "run/run_files.h"

#include <optional>

#include "base/run_error.h"

namespace udcsplit {

void RunFiles::Open(RunState& s, FileSystem& fileSystem) {
  OpenedInput input = fileSystem.OpenForReading(s.inputFileName);
  inputIdentity_ = input.identity;
  inputSize_ = input.size;
  input_ = std::make_unique<TextFileReader>(std::move(input.source));
  s.inputFile = input_.get();
  s.okFile = OpenOutput(s.okFileName, fileSystem);
  s.problemsFile = OpenOutput(s.problemsFileName, fileSystem);
  s.logFile = OpenOutput(s.logFileName, fileSystem);
}

OutputStream* RunFiles::OpenOutput(const std::string& name, FileSystem& fileSystem) {
  // Looked at before the open too, so that the input is refused as the input whatever else
  // (its permissions, say) would stop the open.
  if (fileSystem.IdentityOf(name).SameFileAs(inputIdentity_)) throw RunError(kErrorSameFile);
  OpenedOutput opened = fileSystem.OpenForAppend(name);
  if (opened.identity.SameFileAs(inputIdentity_)) throw RunError(kErrorSameFile);
  for (Output& output : outputs_) {
    if (output.identity.SameFileAs(opened.identity)) return output.stream.get();
  }
  outputs_.push_back({opened.identity, std::make_unique<OutputStream>(std::move(opened.sink))});
  return outputs_.back().stream.get();
}

void RunFiles::FlushAll() {
  for (Output& output : outputs_) {
    if (!output.stream->closed()) output.stream->Flush();
  }
}

void RunFiles::CloseAll() {
  std::optional<ErrorNumber> firstError;
  for (Output& output : outputs_) {
    try {
      output.stream->Close();
    } catch (const RunError& e) {
      if (!firstError) firstError = e.number();
    }
  }
  input_.reset();
  if (firstError) throw RunError(*firstError);
}

void RunFiles::CloseQuietly() noexcept {
  for (Output& output : outputs_) output.stream->CloseQuietly();
  input_.reset();
}

}  // namespace udcsplit
