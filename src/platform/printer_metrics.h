#pragma once
// The default printer's two measures for printer line breaking: the printable
// width of the page and the width a text takes, in the printer's own units.
// Without a printer system a fixed-width printer stands in.
#include <string_view>

namespace tamsel {

class PrinterTextMetrics {
 public:
  virtual ~PrinterTextMetrics() = default;
  virtual double PrintableWidth() const = 0;
  virtual double TextWidth(std::string_view text) const = 0;
};

// Every octet one unit wide on a page `columns` units wide.
class FixedWidthPrinter final : public PrinterTextMetrics {
 public:
  static constexpr int kDefaultColumns = 80;
  explicit FixedWidthPrinter(int columns = kDefaultColumns) : columns_(columns) {}
  double PrintableWidth() const override { return columns_; }
  double TextWidth(std::string_view text) const override { return static_cast<double>(text.size()); }

 private:
  int columns_;
};

// The printer in use: the one installed, else a FixedWidthPrinter of the
// default width.
const PrinterTextMetrics& DefaultPrinter();

// Installs a printer (not owned; it must outlive its use); nullptr restores
// the fixed-width one.
void SetDefaultPrinter(const PrinterTextMetrics* printer);

}  // namespace tamsel
