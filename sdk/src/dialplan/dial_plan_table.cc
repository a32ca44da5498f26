/*
 * Parses the embedded dial plan text once, on first use, into a list in table order and an index
 * by calling code. Both public functions read that one static table, so a plan found by code is
 * the same object as the one in the list. Rows are split by tabs, and a line that does not give
 * seven fields is passed over.
 */
#include "dialplan/dial_plan_table.hh"

#include <charconv>
#include <map>
#include <string>

#include "dialplan/dial_plan_data.hh"

namespace parlovox::dialplan {
namespace {

struct Table {
    std::vector<std::shared_ptr<DialPlan>> plans;
    std::map<std::string, std::shared_ptr<DialPlan>, std::less<>> byCallingCode;
};

// Empty fields are kept: "a", tab, tab, "b" gives three fields. The views point into line and copy
// nothing.
std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

Table load() {
    Table table;
    std::map<std::string, bool, std::less<>> claimedByMain;
    std::string_view text(kDialPlanTable);
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        // The last line may lack a newline. Then npos + 1 would wrap to 0 and the same line would
        // be read forever.
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (line.empty() || line.front() == '#')
            continue;
        const auto fields = splitTabs(line);
        if (fields.size() != 7)
            continue;
        // Stays 0 when the field does not start with a number or the number does not fit.
        int length = 0;
        std::from_chars(fields[4].data(), fields[4].data() + fields[4].size(), length);
        const std::string_view trunk = fields[3] == "-" ? std::string_view() : fields[3];
        auto plan = std::make_shared<DialPlan>(std::string(fields[0]), std::string(fields[6]), std::string(fields[1]),
                                               std::string(fields[2]), std::string(trunk), length);
        const std::string code(fields[1]);
        const bool main = fields[5] == "*";
        // The first country of a shared code answers for it unless another one is marked as its main country.
        if (!table.byCallingCode.count(code) || (main && !claimedByMain[code])) {
            // When rows A (unmarked), B (*) and C (*) share a code, A is entered, B replaces it
            // and C changes nothing.
            table.byCallingCode[code] = plan;
            claimedByMain[code] = main;
        }
        table.plans.push_back(std::move(plan));
    }
    return table;
}

const Table &table() {
    static const Table loaded = load();
    return loaded;
}

} // namespace

const std::vector<std::shared_ptr<DialPlan>> &allPlans() {
    return table().plans;
}

std::shared_ptr<DialPlan> planForCallingCode(std::string_view callingCode) {
    const auto &index = table().byCallingCode;
    const auto found = index.find(callingCode);
    return found == index.end() ? nullptr : found->second;
}

} // namespace parlovox::dialplan
