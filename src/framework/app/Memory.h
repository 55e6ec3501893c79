// What the machine holds, and what one operation on a document may take of it.
#pragma once

#include <cstdint>
#include <string>

// Bytes of physical memory, or 0 where the system does not say.
int64_t GetPhysicalMemoryBytes();
// The least of what the process may hold: its address-space and data limits and its control group's memory limit;
// 0 where none is set.
int64_t GetProcessMemoryLimitBytes();
// What a compute may take: half of the machine's memory, and never less than a gigabyte, but never more than half of
// what the process may hold.
int64_t GetMemoryBudgetBytes();
// The largest file that is read into memory whole, and the most text that a compressed file may inflate to: a quarter
// of the memory budget, since what is built from the bytes takes a few times as much again.
int64_t GetReadBudgetBytes();
// For tests, which cannot fill a quarter of the machine; 0 returns to the rule above.
void SetReadBudgetBytes(int64_t nBytes);
// What the elements and attributes built of one XML text may take: three times the read budget, so that they fit the
// memory budget beside the text. A document that the program writes builds about twice its text, so any that the
// read budget holds opens again, while a text of bare tags, which builds many times its size, is stopped.
int64_t GetXmlBuildBudgetBytes();

// A number of bytes for a message, such as "2.9 GB".
std::string DescribeMemorySize(int64_t nBytes);
