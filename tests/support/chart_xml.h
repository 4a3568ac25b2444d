// Chart parts as Open XML packages hold them, for the readers' tests.
#pragma once

#include <string>

namespace zq::testing {

/// A column chart part of one series of `points` values, far longer than one reading step reads
/// when `points` is in the thousands.
inline std::string ColumnChartPart(int points) {
  std::string values;
  for (int i = 0; i < points; ++i)
    values += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + std::to_string(i % 7) + "</c:v></c:pt>";
  return "<c:chartSpace "
         "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart><c:plotArea>"
         "<c:barChart><c:barDir val=\"col\"/><c:ser><c:idx val=\"0\"/><c:val><c:numLit><c:ptCount val=\"" +
         std::to_string(points) + "\"/>" + values +
         "</c:numLit></c:val></c:ser><c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart><c:catAx><c:axId "
         "val=\"1\"/></c:catAx><c:valAx><c:axId val=\"2\"/></c:valAx></c:plotArea></c:chart></c:chartSpace>";
}

}  // namespace zq::testing
