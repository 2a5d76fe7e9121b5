// Collects the exceptions that reach Application->HandleException while it
// lives, instead of failing the test, and puts the previous hook back.
#pragma once

#include <string>
#include <vector>

#include "Forms.h"

class TCaughtExceptions {
public:
  TCaughtExceptions() : FSaved(Application->OnException) {
    Application->OnException = [this](TObject* Sender, const std::exception& E) {
      Senders.push_back(Sender);
      Messages.emplace_back(E.what());
    };
  }
  ~TCaughtExceptions() { Application->OnException = FSaved; }
  TCaughtExceptions(const TCaughtExceptions&) = delete;
  TCaughtExceptions& operator=(const TCaughtExceptions&) = delete;

  std::vector<TObject*> Senders;
  std::vector<std::string> Messages;

private:
  TExceptionEvent FSaved;
};
