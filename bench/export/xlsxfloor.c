/* The floor of the XLSX export benchmark: the rows of BenchRows read from
 * the SQLite file with sqlite3 alone and written cell by cell with
 * libxlsxwriter in constant-memory mode, with the header, the column widths
 * and the cell formats the export gives the same columns, so that its
 * workbook holds what the export's holds. Its clock runs from the statement
 * to the closed workbook (the file is open before, as the program's
 * connection is); it prints "ms kib cpu" (its time, its peak memory and
 * the processor time of its clock's stretch) as the benchmark's other
 * sides do.
 *
 *   bench_xlsxfloor <sqlite file> <workbook>
 *
 * The table: ID, I1..I4 (integers), D1..D5 (reals), S1..S8 (texts), T1, T2
 * (date and time texts, "yyyy-mm-dd hh:mm:ss"). */

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <stdio.h>
#include <sys/resource.h>
#include <time.h>

enum { kIntegers = 5, kReals = 5, kTexts = 8, kDates = 2 };
enum { kColumns = kIntegers + kReals + kTexts + kDates };
/* The export's width unit is the designer's, 5.3 of them to a character;
 * every column of the format is 80 wide. */
static const double kWidth = 80 / 5.3;
static const double kMsecsPerDay = 24.0 * 60 * 60 * 1000;

/* The processor time used so far, user and system, in ms. */
static double cpuMs(void)
{
    struct rusage usage = {0};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

static double nowMs(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

/* Days since 1970-01-01 of a date of the Gregorian calendar. */
static long daysFromCivil(long year, long month, long day)
{
    year -= month <= 2;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

/* A date and time text as Excel's serial number (1900 system, from March
 * 1900 on), computed as the program computes it; 0 for a text that is
 * none. */
static int serialOf(const unsigned char *text, double *serial)
{
    int year, month, day, hour, minute, second;
    if (!text || sscanf((const char *)text, "%4d-%2d-%2d %2d:%2d:%2d", &year, &month, &day, &hour, &minute, &second)
                     != 6)
        return 0;
    const long days = daysFromCivil(year, month, day) - daysFromCivil(1899, 12, 30);
    const long msecs = ((hour * 60L + minute) * 60L + second) * 1000L;
    *serial = (double)days + (double)msecs / kMsecsPerDay;
    return 1;
}

static lxw_format *alignedFormat(lxw_workbook *book, uint8_t alignment, const char *numberFormat)
{
    lxw_format *format = workbook_add_format(book);
    format_set_align(format, alignment);
    if (numberFormat)
        format_set_num_format(format, numberFormat);
    return format;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s <sqlite file> <workbook>\n", argv[0]);
        return 2;
    }
    sqlite3 *db = NULL;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK) {
        fprintf(stderr, "cannot open %s: %s\n", argv[1], sqlite3_errmsg(db));
        return 1;
    }

    const double start = nowMs();
    const double cpuStart = cpuMs();
    sqlite3_stmt *rows = NULL;
    if (sqlite3_prepare_v2(db, "SELECT * FROM BenchRows ORDER BY ID", -1, &rows, NULL) != SQLITE_OK
        || sqlite3_column_count(rows) != kColumns) {
        fprintf(stderr, "the statement failed: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    lxw_workbook_options options = {0};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(argv[2], &options);
    lxw_worksheet *sheet = book ? workbook_add_worksheet(book, NULL) : NULL;
    if (!sheet) {
        fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }
    lxw_format *header = workbook_add_format(book);
    format_set_pattern(header, LXW_PATTERN_SOLID);
    format_set_bg_color(header, 0xddeeff);
    lxw_format *integer = alignedFormat(book, LXW_ALIGN_RIGHT, NULL);
    lxw_format *real = alignedFormat(book, LXW_ALIGN_RIGHT, "#,##0.00");
    lxw_format *text = alignedFormat(book, LXW_ALIGN_LEFT, NULL);
    lxw_format *date = alignedFormat(book, LXW_ALIGN_CENTER, "yyyy-mm-dd hh:mm:ss");
    lxw_format *undated = alignedFormat(book, LXW_ALIGN_CENTER, NULL);

    for (lxw_col_t c = 0; c < kColumns; ++c) {
        worksheet_set_column(sheet, c, c, kWidth, NULL);
        worksheet_write_string(sheet, 0, c, sqlite3_column_name(rows, (int)c), header);
    }
    int step;
    lxw_row_t row = 1;
    for (; (step = sqlite3_step(rows)) == SQLITE_ROW; ++row) {
        lxw_col_t c = 0;
        for (; c < kIntegers; ++c)
            worksheet_write_number(sheet, row, c, (double)sqlite3_column_int64(rows, (int)c), integer);
        for (; c < kIntegers + kReals; ++c)
            worksheet_write_number(sheet, row, c, sqlite3_column_double(rows, (int)c), real);
        for (; c < kIntegers + kReals + kTexts; ++c)
            worksheet_write_string(sheet, row, c, (const char *)sqlite3_column_text(rows, (int)c), text);
        for (; c < kColumns; ++c) {
            double serial = 0;
            if (serialOf(sqlite3_column_text(rows, (int)c), &serial))
                worksheet_write_number(sheet, row, c, serial, date);
            else
                worksheet_write_blank(sheet, row, c, undated);
        }
    }
    sqlite3_finalize(rows);
    if (step != SQLITE_DONE || workbook_close(book) != LXW_NO_ERROR) {
        fprintf(stderr, "the workbook was not written\n");
        return 1;
    }
    const double ms = nowMs() - start;
    const double cpu = cpuMs() - cpuStart;
    sqlite3_close(db);

    struct rusage usage = {0};
    getrusage(RUSAGE_SELF, &usage);
    printf("%.3f %ld %.3f\n", ms, usage.ru_maxrss, cpu);
    return 0;
}
