#!/usr/bin/env bash
# The layer check on small trees, one include each: it must let the downward
# ones pass and name every upward, sideways or GUI include in the logic.
set -u
CHECK=$1/tools/check-layers.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# file | include line | expected result of the check
cases=(
  'kinds/ui/KindPanel.cpp|#include "app/ui/MainForm.h"|fail'
  'widgets/Panel.cpp|#include "layout/layout.h"|pass'
  'layout/layout.cpp|#include "kinds/kindinfo.h"|fail'
  'kinds/ui/KindPanel.cpp|#include "kinds/kindeditor.h"|pass'
  'kinds/ui/KindPanel.cpp|#include "widgets/Platform.h"|pass'
  'kinds/ui/KindPanel.cpp|#include <QWidget>|pass'
  'app/ui/MainForm.cpp|#include "kinds/ui/KindPanel.h"|pass'
  'main/main.cpp|#include <QApplication>|pass'
  'main/main.cpp|#include "app/ui/MainForm.h"|pass'
  'app/ui/SaveReload.cpp|#include "main/entry.h"|fail'
  'app/ui/MainForm.cpp|#include "app/stocklocation.h"|pass'
  'app/stocklocation.cpp|#include "catalogue/catalogue.h"|pass'
  'app/stocklocation.cpp|#include "app/ui/MainForm.h"|fail'
  'app/commandline.cpp|#include "stock/ui/EditListPanel.h"|fail'
  'app/commandline.cpp|#include "widgets/Platform.h"|fail'
  'stock/ui/EditListPanel.cpp|#include "app/stocklocation.h"|fail'
  'catalogue/catalogue.h|#include "store/stocklines.h"|pass'
  'kinds/kindinfo.cpp|#include <QString>|pass'
  'store/stocklines.h|#include "catalogue/kindorder.h"|fail'
  'store/ui/SaveReload.cpp|#include "app/ui/MainForm.h"|fail'
  'widgets/Memo.cpp|#include "kinds/ui/KindPanel.h"|fail'
  'stock/ui/EditListPanel.cpp|#include "kinds/ui/KindPanel.h"|fail'
  'stock/editlist.cpp|#include "kinds/kindeditor.h"|fail'
  'search/filter.cpp|#include <QtWidgets/QWidget>|fail'
  'kinds/kindinfo.cpp|#include <QFont>|fail'
  'app/commandline.cpp|#include <QGuiApplication>|fail'
)
for row in "${cases[@]}"; do
  IFS='|' read -r file include expected <<<"$row"
  rm -rf "$work/tree" && mkdir -p "$work/tree/$(dirname "$file")"
  printf '%s\n' "$include" >"$work/tree/$file"
  if output=$(python3 "$CHECK" "$work/tree" 2>&1); then got=pass; else got=fail; fi
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $file with $include: expected $expected, got $got: $output"
    failures=$((failures + 1))
  elif [ "$got" = fail ] && ! grep -q "^$file:1:" <<<"$output"; then
    echo "FAIL: $file with $include: the fault does not name the line: $output"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "layer check: all cases as expected"
exit $((failures > 0))
