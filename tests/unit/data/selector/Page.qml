import QtQml
QtObject { objectName: "plain" }
