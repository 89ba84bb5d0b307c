#include "engine/ReportWriter.h"

#include "engine/CsvText.h"
#include "host/Rt_util.h"

#include <climits>
#include <stdexcept>

namespace engine {

namespace {

std::string Extract(const TDesignatorList& list, bool compressed, int& cursor, int bound) {
    return compressed ? list.ExtractNextCompactedLine(cursor, bound)
                      : list.ExtractNextUnCompactedLine(cursor, bound);
}

// The next designator line of the text report. A designator too long for an empty line is
// taken whole on a line of its own (filled to the cell width, never cut), so that it is
// neither lost nor met again by the next call.
std::string NextDesignatorCell(const TDesignatorList& list, bool compressed, int& cursor) {
    const int start = cursor;
    std::string line = Extract(list, compressed, cursor, kDesignatorCellWidth);
    if (line.empty() && start >= 0 && static_cast<std::size_t>(start) < list.Count() &&
        cursor == start) {
        line = list[static_cast<std::size_t>(start)];
        cursor = static_cast<std::size_t>(start) + 1 < list.Count() ? start + 1 : -1;
    }
    return Rt_util::PadRight(line, kDesignatorCellWidth);
}

// Every designator of the row on one line. Lines are asked for with the largest bound until
// none is left, so no designator is dropped however long the list.
std::string AllDesignators(const TDesignatorList& list, bool compressed) {
    std::string all;
    int cursor = 0;
    do {
        const int start = cursor;
        const std::string line = Extract(list, compressed, cursor, INT_MAX);
        if (!all.empty() && !line.empty()) {
            all += ", ";
        }
        all += line;
        if (cursor == start) { // cannot happen below INT_MAX, but never loop on it
            break;
        }
    } while (cursor > 0);
    return all;
}

} // namespace

TColumnRef TReportWriter::ColumnAt(std::size_t i) const {
    if (!output_.columns[i]) {
        throw std::invalid_argument("output column " + std::to_string(i + 1) +
                                    " names no field of the catalogue");
    }
    return *output_.columns[i];
}

void TReportWriter::WriteOutputRow(int row, ILineSink* text, ILineSink* csv, std::uint8_t separator,
                                   bool compressed, bool writeCsv, bool writeText) {
    try {
        if (row < 0 || static_cast<std::size_t>(row) >= table_.RowCount()) {
            throw std::out_of_range("the parts table has no row " + std::to_string(row));
        }
        const auto r = static_cast<std::size_t>(row);
        if (writeText && !output_.columns.empty()) {
            if (text == nullptr) {
                throw std::logic_error("the text report is not open");
            }
            WriteTextRow(r, *text, static_cast<char>(separator), compressed);
        }
        if (writeCsv) {
            if (csv == nullptr) {
                throw std::logic_error("the comma-separated file is not open");
            }
            WriteRecord(r, *csv, compressed);
        }
    } catch (const std::exception&) {
        log_.SetError();
        log_.LogAtHead(kRowWriteErrorLog);
    }
}

void TReportWriter::Prefetch(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= table_.RowCount()) {
        return;
    }
    const auto r = static_cast<std::size_t>(row);
    for (const auto& column : output_.columns) {
        if (!column) {
            continue;
        }
        if (*column == kDesignatorColumn) {
            table_.Designators(r).Prefetch();
        } else {
            const std::string& value = table_.Text(*column, r);
            __builtin_prefetch(&value);
            __builtin_prefetch(value.data());
        }
    }
}

void TReportWriter::WriteTextRow(std::size_t row, ILineSink& text, char separator,
                                 bool compressed) {
    std::string line;
    int cursor = 0;
    std::size_t designatorStart = 0;
    TDesignatorList* designators = nullptr;
    for (std::size_t i = 0; i < output_.columns.size(); ++i) {
        const TColumnRef column = ColumnAt(i);
        if (column == kDesignatorColumn) {
            designators = &table_.Designators(row);
            designators->SortByDesignator();
            const std::string cell = NextDesignatorCell(*designators, compressed, cursor);
            designatorStart = line.size();
            line += cell;
        } else {
            line += Rt_util::PadRight(table_.Text(column, row),
                                      static_cast<std::uint8_t>(output_.widths[i]));
        }
        line += separator;
    }
    text.WriteLine(line);
    while (designators != nullptr && cursor > 0) {
        // Blanks up to one before the designator cell, so the separator stands where the
        // preceding column's separator stood.
        std::string continuation(designatorStart > 1 ? designatorStart - 1 : 0, ' ');
        continuation += separator;
        continuation += NextDesignatorCell(*designators, compressed, cursor);
        text.WriteLine(continuation);
    }
}

void TReportWriter::WriteRecord(std::size_t row, ILineSink& csv, bool compressed) {
    std::string record;
    for (std::size_t i = 0; i < output_.columns.size(); ++i) {
        const TColumnRef column = ColumnAt(i);
        if (i > 0) {
            record += ',';
        }
        if (column == kDesignatorColumn) {
            AppendQuoted(record, AllDesignators(table_.Designators(row), compressed));
        } else {
            AppendQuoted(record, table_.Text(column, row));
        }
    }
    csv.WriteLine(record);
}

} // namespace engine
