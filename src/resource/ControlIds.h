/*
 * Holds only inline constexpr int constants, so each id has one definition however many windows
 * include it, and nothing runs at startup. Groups follow the windows and their boxes, but numbers
 * inside a group are not sorted by name. A field, its label and its unit usually come from three
 * separate runs. Where two names share a number they also share caption and tooltip text, as with
 * 1475 and 1351 below.
 */
#pragma once
// Ids of the controls of every window. A control's id is also the text id of
// its caption and tooltip in the language files, so the numbers are fixed: the
// language files, the settings and the project files depend on them.
//
// Names: IDC_ + what the control shows. A label beside a field is the field's
// name + _LABEL, its unit + _UNIT. Where two windows use one number for
// different controls, each has its own name.

namespace Veltrano::Torvana {

// ---------------------------------------------------------------- main window

// Top row: phase stepping, motion dialogs, speed profile.
inline constexpr int IDC_PREVIOUS_PHASE = 1471;
// These button ids are separate from the arrow picture ids IDB_ARROW_LEFT 170 and IDB_ARROW_RIGHT
// 171, which are looked up as pictures, not as controls.
inline constexpr int IDC_NEXT_PHASE = 1472;
// 1581 lies just below the trapezoid dialog's own run, which starts at 1582.
inline constexpr int IDC_TRAPEZ = 1581;
inline constexpr int IDC_MULTI_MOVE_CYCLE = 1321;
inline constexpr int IDC_PROFILE_CHART = 1603;

// The motion of the current phase, never shown.
inline constexpr int IDC_CALCULATION_GROUP = 1516;
// The phase number and count labels, 1560 and 1561, lie far from their fields 1350 and 1519.
inline constexpr int IDC_PHASE_NUMBER_LABEL = 1560;
inline constexpr int IDC_PHASE_NUMBER = 1350;
inline constexpr int IDC_PHASE_COUNT_LABEL = 1561;
inline constexpr int IDC_PHASE_COUNT = 1519;
// The trapezoid dialog's IDC_TRAPEZ_ENTER_TIME and IDC_TRAPEZ_ENTER_DISTANCE are separate ids,
// 1600 and 1601, so each pair has its own texts.
inline constexpr int IDC_ENTER_TIME = 1043;
inline constexpr int IDC_ENTER_DISTANCE = 1044;
// The fields 1045 to 1050 are not in the order of the names: max speed 1045, acceleration 1046,
// motion time 1047, acceleration time 1048, previous speed 1049, distance 1050. The units 1740 to
// 1745 instead follow the order of this list.
inline constexpr int IDC_MAX_SPEED_LABEL = 1445;
inline constexpr int IDC_MAX_SPEED = 1045;
inline constexpr int IDC_MAX_SPEED_UNIT = 1740;
inline constexpr int IDC_MOTION_TIME_LABEL = 1441;
inline constexpr int IDC_MOTION_TIME = 1047;
inline constexpr int IDC_MOTION_TIME_UNIT = 1741;
inline constexpr int IDC_DISTANCE_LABEL = 1455;
inline constexpr int IDC_DISTANCE = 1050;
inline constexpr int IDC_DISTANCE_UNIT = 1742;
inline constexpr int IDC_PREVIOUS_SPEED_LABEL = 1488;
inline constexpr int IDC_PREVIOUS_SPEED = 1049;
inline constexpr int IDC_PREVIOUS_SPEED_UNIT = 1743;
inline constexpr int IDC_ACCELERATION_LABEL = 1444;
inline constexpr int IDC_ACCELERATION = 1046;
inline constexpr int IDC_ACCELERATION_UNIT = 1744;
inline constexpr int IDC_ACCEL_TIME_LABEL = 1443;
inline constexpr int IDC_ACCEL_TIME = 1048;
inline constexpr int IDC_ACCEL_TIME_UNIT = 1745;
// No _LABEL or _UNIT name exists for the phase force field.
inline constexpr int IDC_PHASE_FORCE = 1226;
// The cycle dialog's own insert and delete buttons use 27600 and 27601, not these.
inline constexpr int IDC_INSERT_PHASE = 1473;
inline constexpr int IDC_DELETE_PHASE = 1474;

// The mechanism tabs and the rectangle their pages are placed on.
inline constexpr int IDC_MECHANISM_TABS = 1000;
inline constexpr int IDC_PAGE_PLACEHOLDER = 1231;

// Pulley group. Units have no ids in the dialog resource; they take 1700 on.
inline constexpr int IDC_PULLEY_GROUP = 1355;
inline constexpr int IDC_PULLEY_PICTURE = 1027;
// The pulley and gearbox check boxes are neighbours, 1056 and 1055, although their groups are
// declared apart.
inline constexpr int IDC_PULLEY_CHECK = 1056;
inline constexpr int IDC_INPUT_METHOD_GROUP = 1515;
// The five input-method choices take the unbroken run 1449 to 1453.
inline constexpr int IDC_INPUT_TEETH1 = 1449;
inline constexpr int IDC_INPUT_TEETH2 = 1450;
inline constexpr int IDC_INPUT_DIAMETER1 = 1451;
inline constexpr int IDC_INPUT_DIAMETER2 = 1452;
inline constexpr int IDC_INPUT_RATIO = 1453;
inline constexpr int IDC_PULLEY_RATIO_LABEL = 1391;
// The input fields run 1110 to 1116 in name order. The spacing then jumps to 1121, and the result
// fields continue from 1122 to 1128.
inline constexpr int IDC_PULLEY_RATIO = 1110;
inline constexpr int IDC_PULLEY_STITCH_LABEL = 1392; // belt tooth pitch
inline constexpr int IDC_PULLEY_STITCH = 1111;
// The unit run starting here stays unbroken across several groups: pulley 1700 to 1715, gearbox
// 1716 to 1722, motor 1723 to 1732, results 1733 to 1739, and the phase motion units 1740 to 1745.
inline constexpr int IDC_PULLEY_STITCH_UNIT = 1700;
inline constexpr int IDC_PULLEY_WIDTH_LABEL = 1393;
inline constexpr int IDC_PULLEY_WIDTH = 1112;
inline constexpr int IDC_PULLEY_WIDTH_UNIT = 1701;
inline constexpr int IDC_PULLEY_MASS_PER_M_LABEL = 1394;
inline constexpr int IDC_PULLEY_MASS_PER_M = 1113;
inline constexpr int IDC_PULLEY_MASS_PER_M_UNIT = 1702;
inline constexpr int IDC_PULLEY_EFFICIENCY_LABEL = 1395;
inline constexpr int IDC_PULLEY_EFFICIENCY = 1114;
inline constexpr int IDC_PULLEY_EFFICIENCY_UNIT = 1703;
inline constexpr int IDC_WHEEL1_TEETH_LABEL = 1396;
inline constexpr int IDC_WHEEL1_TEETH = 1115;
inline constexpr int IDC_WHEEL1_TEETH_UNIT = 1704;
inline constexpr int IDC_WHEEL1_MATERIAL = 1335; // shows the material's name
inline constexpr int IDC_WHEEL1_CHANGE_DENSITY = 1340;
// Wheel 2's controls do not follow wheel 1's at one fixed offset: densities 1329 and 1332,
// materials 1335 and 1338, change buttons 1340 and 1342.
inline constexpr int IDC_WHEEL1_DENSITY = 1329;
inline constexpr int IDC_WHEEL1_DENSITY_UNIT = 1705;
inline constexpr int IDC_WHEEL2_TEETH_LABEL = 1397;
inline constexpr int IDC_WHEEL2_TEETH = 1116;
inline constexpr int IDC_WHEEL2_TEETH_UNIT = 1706;
inline constexpr int IDC_WHEEL2_MATERIAL = 1338;
inline constexpr int IDC_WHEEL2_CHANGE_DENSITY = 1342;
inline constexpr int IDC_WHEEL2_DENSITY = 1332;
inline constexpr int IDC_WHEEL2_DENSITY_UNIT = 1707;
inline constexpr int IDC_PULLEY_SPACING_LABEL = 1398;
inline constexpr int IDC_PULLEY_SPACING = 1121;
inline constexpr int IDC_PULLEY_SPACING_UNIT = 1708;
inline constexpr int IDC_PULLEY_RESULTS_GROUP = 1356;
inline constexpr int IDC_WHEEL1_DIAMETER_LABEL = 1408;
inline constexpr int IDC_WHEEL1_DIAMETER = 1122;
inline constexpr int IDC_WHEEL1_DIAMETER_UNIT = 1709;
inline constexpr int IDC_WHEEL2_DIAMETER_LABEL = 1409;
inline constexpr int IDC_WHEEL2_DIAMETER = 1123;
inline constexpr int IDC_WHEEL2_DIAMETER_UNIT = 1710;
inline constexpr int IDC_PULLEY_INERTIA_LABEL = 1410;
inline constexpr int IDC_PULLEY_INERTIA = 1124;
inline constexpr int IDC_PULLEY_INERTIA_UNIT = 1711;
inline constexpr int IDC_PULLEY_EFFECTIVE_TEETH_LABEL = 1411;
inline constexpr int IDC_PULLEY_EFFECTIVE_TEETH = 1125;
inline constexpr int IDC_PULLEY_EFFECTIVE_TEETH_UNIT = 1712;
inline constexpr int IDC_BELT_LENGTH_LABEL = 1412;
inline constexpr int IDC_BELT_LENGTH = 1126;
inline constexpr int IDC_BELT_LENGTH_UNIT = 1713;
inline constexpr int IDC_MAX_BELT_SPEED_LABEL = 1418;
inline constexpr int IDC_MAX_BELT_SPEED = 1127;
inline constexpr int IDC_MAX_BELT_SPEED_UNIT = 1714;
inline constexpr int IDC_MAX_BELT_FORCE_LABEL = 1420;
inline constexpr int IDC_MAX_BELT_FORCE = 1128;
inline constexpr int IDC_MAX_BELT_FORCE_UNIT = 1715;
// Only a label: no field or unit name goes with it.
inline constexpr int IDC_PRELOAD_FORCE_LABEL = 1489;

// Gearbox group.
inline constexpr int IDC_GEARBOX_GROUP = 1354;
inline constexpr int IDC_GEARBOX_PICTURE = 1012;
inline constexpr int IDC_GEAR_CHECK = 1055;
inline constexpr int IDC_GEAR_TYPE_LABEL = 1375;
inline constexpr int IDC_GEAR_TYPE = 1102;
inline constexpr int IDC_GEAR_RATIO_LABEL = 1376;
inline constexpr int IDC_GEAR_RATIO = 1103;
inline constexpr int IDC_GEAR_MAX_TORQUE_LABEL = 1377;
inline constexpr int IDC_GEAR_MAX_TORQUE = 1104;
inline constexpr int IDC_GEAR_MAX_TORQUE_UNIT = 1716;
inline constexpr int IDC_GEAR_RATED_TORQUE_LABEL = 1378;
inline constexpr int IDC_GEAR_RATED_TORQUE = 1105;
inline constexpr int IDC_GEAR_RATED_TORQUE_UNIT = 1717;
inline constexpr int IDC_GEAR_NO_LOAD_TORQUE_LABEL = 1379;
inline constexpr int IDC_GEAR_NO_LOAD_TORQUE = 1106;
inline constexpr int IDC_GEAR_NO_LOAD_TORQUE_UNIT = 1718;
inline constexpr int IDC_GEAR_INERTIA_LABEL = 1380;
// The gearbox labels 1375 to 1383 are in name order, but the fields are not. They run 1102 to
// 1106, then inertia 1109, maximum input revolutions 1223, efficiency 1108 and flange 1224, while
// 1107 belongs to the motor's maximum torque.
inline constexpr int IDC_GEAR_INERTIA = 1109;
inline constexpr int IDC_GEAR_INERTIA_UNIT = 1719;
inline constexpr int IDC_GEAR_MAX_INPUT_REVS_LABEL = 1381;
inline constexpr int IDC_GEAR_MAX_INPUT_REVS = 1223;
inline constexpr int IDC_GEAR_MAX_INPUT_REVS_UNIT = 1720;
inline constexpr int IDC_GEAR_EFFICIENCY_LABEL = 1382;
inline constexpr int IDC_GEAR_EFFICIENCY = 1108;
inline constexpr int IDC_GEAR_EFFICIENCY_UNIT = 1721;
inline constexpr int IDC_GEAR_FLANGE_LABEL = 1383;
inline constexpr int IDC_GEAR_FLANGE = 1224;
inline constexpr int IDC_GEAR_FLANGE_UNIT = 1722;
// Fills the gearbox fields from a gearbox of the catalogue.
inline constexpr int IDC_GEAR_CATALOGUE = 28110;

// Motor group.
inline constexpr int IDC_MOTOR_GROUP = 1353;
inline constexpr int IDC_MOTOR_PICTURE = 1005;
// The voltage filters are out of voltage order: 48 V is 1609, after 230 V at 1604 and 400 V at
// 1605. The ranking dialog's filters, 26004 to 26006, are in order.
inline constexpr int IDC_MOTOR_48V = 1609;
inline constexpr int IDC_MOTOR_230V = 1604;
inline constexpr int IDC_MOTOR_400V = 1605;
// The brake control has no label name.
inline constexpr int IDC_BRAKE = 1042;
inline constexpr int IDC_MOTOR_LIST_LABEL = 1358;
inline constexpr int IDC_MOTOR_LIST = 1092;
// The drive of the project and the figures of its currents and braking.
inline constexpr int IDC_DRIVE_LIST_LABEL = 27840;
// The drive ids form their own run, 27840 to 27843, far from the other motor controls. The figures
// and resistor-state controls have no label or unit names.
inline constexpr int IDC_DRIVE_LIST = 27841;
inline constexpr int IDC_DRIVE_FIGURES = 27842;
inline constexpr int IDC_DRIVE_RESISTOR_STATE = 27843;
inline constexpr int IDC_MOTOR_STATIC_TORQUE_LABEL = 1357;
inline constexpr int IDC_MOTOR_STATIC_TORQUE = 1093;
inline constexpr int IDC_MOTOR_STATIC_TORQUE_UNIT = 1723;
inline constexpr int IDC_MOTOR_REST_CURRENT_LABEL = 1359;
inline constexpr int IDC_MOTOR_REST_CURRENT = 1094;
inline constexpr int IDC_MOTOR_REST_CURRENT_UNIT = 1724;
inline constexpr int IDC_MOTOR_RATED_TORQUE_LABEL = 1360;
inline constexpr int IDC_MOTOR_RATED_TORQUE = 1095;
inline constexpr int IDC_MOTOR_RATED_TORQUE_UNIT = 1725;
// The maximum-torque label 1428 lies outside the run 1357 to 1365 used by the other motor labels,
// which includes 1358 for the motor list label.
inline constexpr int IDC_MOTOR_MAX_TORQUE_LABEL = 1428;
inline constexpr int IDC_MOTOR_MAX_TORQUE = 1107;
inline constexpr int IDC_MOTOR_MAX_TORQUE_UNIT = 1726;
inline constexpr int IDC_MOTOR_RATED_REVS_LABEL = 1361;
inline constexpr int IDC_MOTOR_RATED_REVS = 1096;
inline constexpr int IDC_MOTOR_RATED_REVS_UNIT = 1727;
inline constexpr int IDC_ROTOR_INERTIA_LABEL = 1362;
inline constexpr int IDC_ROTOR_INERTIA = 1097;
inline constexpr int IDC_ROTOR_INERTIA_UNIT = 1728;
inline constexpr int IDC_TORQUE_CONSTANT_LABEL = 1363;
inline constexpr int IDC_TORQUE_CONSTANT = 1098;
inline constexpr int IDC_TORQUE_CONSTANT_UNIT = 1729;
inline constexpr int IDC_MOTOR_FLANGE_LABEL = 1364;
inline constexpr int IDC_MOTOR_FLANGE = 1099;
inline constexpr int IDC_MOTOR_FLANGE_UNIT = 1730;
inline constexpr int IDC_MOTOR_MASS_LABEL = 1365;
inline constexpr int IDC_MOTOR_MASS = 1100;
inline constexpr int IDC_MOTOR_MASS_UNIT = 1731;
inline constexpr int IDC_SELECTION_RESULT_LABEL = 1366;
inline constexpr int IDC_SELECTION_RESULT = 1101;
// The extra motor inertia draws on three runs: label 1490, field 1057, unit 1732.
inline constexpr int IDC_EXTRA_MOTOR_INERTIA_LABEL = 1490;
inline constexpr int IDC_EXTRA_MOTOR_INERTIA = 1057;
inline constexpr int IDC_EXTRA_MOTOR_INERTIA_UNIT = 1732;

// Calculated results.
inline constexpr int IDC_RESULTS_GROUP = 1436;
inline constexpr int IDC_FRICTION_TORQUE_LABEL = 1422;
inline constexpr int IDC_FRICTION_TORQUE = 1136;
inline constexpr int IDC_FRICTION_TORQUE_UNIT = 1733;
inline constexpr int IDC_ACCEL_TORQUE_LABEL = 1423;
inline constexpr int IDC_ACCEL_TORQUE = 1137;
inline constexpr int IDC_ACCEL_TORQUE_UNIT = 1734;
inline constexpr int IDC_MAX_TORQUE_LABEL = 1424;
inline constexpr int IDC_MAX_TORQUE = 1138;
inline constexpr int IDC_MAX_TORQUE_UNIT = 1735;
inline constexpr int IDC_LIFT_TORQUE_LABEL = 1480;
inline constexpr int IDC_LIFT_TORQUE = 1146;
inline constexpr int IDC_LIFT_TORQUE_UNIT = 1736;
inline constexpr int IDC_LOAD_INERTIA_LABEL = 1429;
inline constexpr int IDC_LOAD_INERTIA = 1140;
inline constexpr int IDC_LOAD_INERTIA_UNIT = 1737;
inline constexpr int IDC_INERTIA_RATIO_LABEL = 1434;
inline constexpr int IDC_INERTIA_RATIO = 1141;
inline constexpr int IDC_EFFECTIVE_TORQUE_LABEL = 1483;
// 1475 is also IDC_CYCLE_EFFECTIVE_TORQUE, so the main window and the cycle dialog show the same
// caption and tooltip text for it.
inline constexpr int IDC_EFFECTIVE_TORQUE = 1475;
inline constexpr int IDC_EFFECTIVE_TORQUE_UNIT = 1738;
inline constexpr int IDC_MEAN_MOTOR_REVS_LABEL = 1476;
inline constexpr int IDC_MEAN_MOTOR_REVS = 1148;
// 27502 is the only main-window unit outside the run 1700 to 1745.
inline constexpr int IDC_MEAN_MOTOR_REVS_UNIT = 27502;
inline constexpr int IDC_MECHANICAL_POWER_LABEL = 1430;
inline constexpr int IDC_MECHANICAL_POWER = 1142;
inline constexpr int IDC_MECHANICAL_POWER_UNIT = 1739;
inline constexpr int IDC_MAX_GEAR_RATIO_LABEL = 1484;
// Like the inertia ratio, the maximum gear ratio has no unit name.
inline constexpr int IDC_MAX_GEAR_RATIO = 1058;
inline constexpr int IDC_REVOLUTIONS_GROUP = 1517;
inline constexpr int IDC_MOTOR_REVS_LABEL = 1435;
// The motor, gearbox and pulley output revolutions run 1143 to 1145 in that order.
inline constexpr int IDC_MOTOR_REVS = 1143;
// The two speed captions carry the current ratio; the window writes them.
inline constexpr int IDC_GEAR_SPEED_LABEL = 1323;
inline constexpr int IDC_GEAR_OUTPUT_REVS = 1144;
inline constexpr int IDC_PULLEY_SPEED_LABEL = 1325;
inline constexpr int IDC_PULLEY_OUTPUT_REVS = 1145;
// IDC_CYCLE_REPORT, 1319, sits just below this id.
inline constexpr int IDC_REPORT = 1320;

// ---------------------------------------------------------------- mechanism pages

// Conveyor belt.
inline constexpr int IDC_CONVEYOR_GROUP = 1438;
inline constexpr int IDC_CONVEYOR_PICTURE = 1327;
// The conveyor fields 1195 to 1200 are not in name order: the load mass is 1200, the last of them,
// while the friction starts the run at 1195.
inline constexpr int IDC_CONVEYOR_LOAD_MASS = 1200; // MassBand
inline constexpr int IDC_CONVEYOR_LOAD_MASS_LABEL = 1571;
// The mechanism page units run 1538 to 1559: conveyor 1538 to 1543, rack 1544 to 1550, screw 1551
// to 1559.
inline constexpr int IDC_CONVEYOR_LOAD_MASS_UNIT = 1538;
inline constexpr int IDC_CONVEYOR_FRICTION = 1195;
inline constexpr int IDC_CONVEYOR_FRICTION_LABEL = 1572;
inline constexpr int IDC_CONVEYOR_EXTRA_FORCE = 1196;
inline constexpr int IDC_CONVEYOR_EXTRA_FORCE_LABEL = 1573;
inline constexpr int IDC_CONVEYOR_EXTRA_FORCE_UNIT = 1539;
inline constexpr int IDC_CONVEYOR_WHEEL_DIAMETER = 1197;
inline constexpr int IDC_CONVEYOR_WHEEL_DIAMETER_LABEL = 1494;
inline constexpr int IDC_CONVEYOR_WHEEL_DIAMETER_UNIT = 1540;
inline constexpr int IDC_CONVEYOR_WHEEL_MASS = 1198;
inline constexpr int IDC_CONVEYOR_WHEEL_MASS_LABEL = 1495;
inline constexpr int IDC_CONVEYOR_WHEEL_MASS_UNIT = 1541;
// No unit name goes with the wheel count.
inline constexpr int IDC_CONVEYOR_WHEEL_COUNT = 1199;
inline constexpr int IDC_CONVEYOR_WHEEL_COUNT_LABEL = 1496;
inline constexpr int IDC_CONVEYOR_EXTRA_INERTIA = 1439;
inline constexpr int IDC_CONVEYOR_EXTRA_INERTIA_LABEL = 1497;
inline constexpr int IDC_CONVEYOR_EXTRA_INERTIA_UNIT = 1542;
// The angle, 1469, lies apart from the other conveyor fields and from the extra inertia 1439.
inline constexpr int IDC_CONVEYOR_ANGLE = 1469;
inline constexpr int IDC_CONVEYOR_ANGLE_LABEL = 1498;
inline constexpr int IDC_CONVEYOR_ANGLE_UNIT = 1543;

// Rack and pinion.
inline constexpr int IDC_RACK_GROUP = 1467;
inline constexpr int IDC_RACK_PICTURE = 1456;
// The rack page has one more mass than the conveyor page. Its fields run 1457 to 1463, with load
// mass 1466 and angle 1468 after them.
inline constexpr int IDC_RACK_STEERING_MASS = 1457;
inline constexpr int IDC_RACK_STEERING_MASS_LABEL = 1505;
inline constexpr int IDC_RACK_STEERING_MASS_UNIT = 1544;
inline constexpr int IDC_RACK_LOAD_MASS = 1466; // MassBand
inline constexpr int IDC_RACK_LOAD_MASS_LABEL = 1506;
inline constexpr int IDC_RACK_LOAD_MASS_UNIT = 1545;
inline constexpr int IDC_RACK_FRICTION = 1458;
inline constexpr int IDC_RACK_FRICTION_LABEL = 1507;
inline constexpr int IDC_RACK_EXTRA_FORCE = 1459;
inline constexpr int IDC_RACK_EXTRA_FORCE_LABEL = 1508;
inline constexpr int IDC_RACK_EXTRA_FORCE_UNIT = 1546;
inline constexpr int IDC_RACK_WHEEL_DIAMETER = 1460;
inline constexpr int IDC_RACK_WHEEL_DIAMETER_LABEL = 1509;
inline constexpr int IDC_RACK_WHEEL_DIAMETER_UNIT = 1547;
inline constexpr int IDC_RACK_WHEEL_MASS = 1461;
inline constexpr int IDC_RACK_WHEEL_MASS_LABEL = 1510;
inline constexpr int IDC_RACK_WHEEL_MASS_UNIT = 1548;
inline constexpr int IDC_RACK_WHEEL_COUNT = 1462; // always 1, not editable
inline constexpr int IDC_RACK_WHEEL_COUNT_LABEL = 1511;
inline constexpr int IDC_RACK_EXTRA_INERTIA = 1463;
inline constexpr int IDC_RACK_EXTRA_INERTIA_LABEL = 1512;
inline constexpr int IDC_RACK_EXTRA_INERTIA_UNIT = 1549;
inline constexpr int IDC_RACK_ANGLE = 1468;
inline constexpr int IDC_RACK_ANGLE_LABEL = 1513;
inline constexpr int IDC_RACK_ANGLE_UNIT = 1550;

// Ball screw.
inline constexpr int IDC_SCREW_GROUP = 1437;
inline constexpr int IDC_SCREW_PICTURE = 1232;
// The screw fields are scattered: load mass 1222, friction and extra force 1201 and 1202, pitch to
// efficiency 1132 to 1135, extra inertia 1074, angle 1470.
inline constexpr int IDC_SCREW_LOAD_MASS = 1222;
inline constexpr int IDC_SCREW_LOAD_MASS_LABEL = 1491;
inline constexpr int IDC_SCREW_LOAD_MASS_UNIT = 1551;
inline constexpr int IDC_SCREW_FRICTION = 1201;
inline constexpr int IDC_SCREW_FRICTION_LABEL = 1492;
inline constexpr int IDC_SCREW_EXTRA_FORCE = 1202;
inline constexpr int IDC_SCREW_EXTRA_FORCE_LABEL = 1493;
inline constexpr int IDC_SCREW_EXTRA_FORCE_UNIT = 1552;
inline constexpr int IDC_SCREW_PITCH = 1132;
inline constexpr int IDC_SCREW_PITCH_LABEL = 1499;
inline constexpr int IDC_SCREW_PITCH_UNIT = 1553;
inline constexpr int IDC_SCREW_DIAMETER = 1133;
inline constexpr int IDC_SCREW_DIAMETER_LABEL = 1500;
inline constexpr int IDC_SCREW_DIAMETER_UNIT = 1554;
inline constexpr int IDC_SCREW_LENGTH = 1134;
inline constexpr int IDC_SCREW_LENGTH_LABEL = 1501;
inline constexpr int IDC_SCREW_LENGTH_UNIT = 1555;
inline constexpr int IDC_SCREW_EFFICIENCY = 1135;
inline constexpr int IDC_SCREW_EFFICIENCY_LABEL = 1502;
inline constexpr int IDC_SCREW_EFFICIENCY_UNIT = 1556;
inline constexpr int IDC_SCREW_EXTRA_INERTIA = 1074;
inline constexpr int IDC_SCREW_EXTRA_INERTIA_LABEL = 1503;
inline constexpr int IDC_SCREW_EXTRA_INERTIA_UNIT = 1557;
inline constexpr int IDC_SCREW_ANGLE = 1470;
inline constexpr int IDC_SCREW_ANGLE_LABEL = 1504;
inline constexpr int IDC_SCREW_ANGLE_UNIT = 1558;
inline constexpr int IDC_SCREW_MATERIAL = 1351; // shows the material's name
// The screw's density field and its change button, 1454 and 1343, share no run with the wheel
// density controls of the pulley group.
inline constexpr int IDC_SCREW_DENSITY = 1454;
inline constexpr int IDC_SCREW_DENSITY_UNIT = 1559;
inline constexpr int IDC_SCREW_CHANGE_DENSITY = 1343;

// ---------------------------------------------------------------- density dialog

inline constexpr int IDC_ALUMINIUM = 1345;
// The three material choices take every second number: 1345, 1347 and 1349.
inline constexpr int IDC_STEEL = 1347;
inline constexpr int IDC_OTHER_MATERIAL = 1349;
// 1351 is also IDC_SCREW_MATERIAL, so the name shown on the screw page and this dialog's name
// field share one caption and tooltip text.
inline constexpr int IDC_MATERIAL_NAME = 1351;
inline constexpr int IDC_MATERIAL_DENSITY = 1352;
inline constexpr int IDC_MATERIAL_DENSITY_LABEL = 1566;
inline constexpr int IDC_MATERIAL_DENSITY_UNIT = 1567;

// ---------------------------------------------------------------- trapezoid dialog

inline constexpr int IDC_TRAPEZ_ENTER_TIME = 1600;
inline constexpr int IDC_TRAPEZ_ENTER_DISTANCE = 1601;
// Fields, labels and units interleave. Fields run 1582 to 1587, labels 1588 to 1590 and 1594 to
// 1596, and units 1591 to 1593 and 1597 to 1599, so the first three of each kind come before the
// other three.
inline constexpr int IDC_TRAPEZ_ACCEL_TIME = 1582;
inline constexpr int IDC_TRAPEZ_ACCEL_TIME_LABEL = 1588;
inline constexpr int IDC_TRAPEZ_ACCEL_TIME_UNIT = 1591;
inline constexpr int IDC_TRAPEZ_MOTION_TIME = 1583;
inline constexpr int IDC_TRAPEZ_MOTION_TIME_LABEL = 1589;
inline constexpr int IDC_TRAPEZ_MOTION_TIME_UNIT = 1592;
inline constexpr int IDC_TRAPEZ_REST_TIME = 1584;
inline constexpr int IDC_TRAPEZ_REST_TIME_LABEL = 1590;
inline constexpr int IDC_TRAPEZ_REST_TIME_UNIT = 1593;
inline constexpr int IDC_TRAPEZ_DISTANCE = 1585;
inline constexpr int IDC_TRAPEZ_DISTANCE_LABEL = 1594;
inline constexpr int IDC_TRAPEZ_DISTANCE_UNIT = 1597;
inline constexpr int IDC_TRAPEZ_ACCELERATION = 1586;
inline constexpr int IDC_TRAPEZ_ACCELERATION_LABEL = 1595;
inline constexpr int IDC_TRAPEZ_ACCELERATION_UNIT = 1598;
inline constexpr int IDC_TRAPEZ_MAX_SPEED = 1587;
inline constexpr int IDC_TRAPEZ_MAX_SPEED_LABEL = 1596;
inline constexpr int IDC_TRAPEZ_MAX_SPEED_UNIT = 1599;
inline constexpr int IDC_TRAPEZ_ERROR = 1602; // the solver's message line
// The jerk share of both ramps; the solver knows nothing of it.
inline constexpr int IDC_TRAPEZ_JERK = 27610;
// The jerk ids 27610 to 27612 lie outside the dialog's run 1582 to 1602.
inline constexpr int IDC_TRAPEZ_JERK_LABEL = 27611;
inline constexpr int IDC_TRAPEZ_JERK_UNIT = 27612;

// ---------------------------------------------------------------- cycle dialog

inline constexpr int IDC_CYCLE_GRID = 1478;
inline constexpr int IDC_CYCLE_CHART = 1486;
inline constexpr int IDC_CYCLE_REPORT = 1319;           // copy of IDC_REPORT
inline constexpr int IDC_CYCLE_EFFECTIVE_TORQUE = 1475; // copy of IDC_EFFECTIVE_TORQUE
// The label has its own number, 1564, while the field reuses 1475.
inline constexpr int IDC_CYCLE_EFFECTIVE_TORQUE_LABEL = 1564;
// Buttons for the grid's insert and delete, which the keys and the context
// menu offer too.
inline constexpr int IDC_CYCLE_INSERT_PHASE = 27600;
// The cycle dialog's ids 27600, 27601, 27614 and 27615 leave a gap from 27602 to 27613 that takes
// in the trapezoid jerk ids 27610 to 27612.
inline constexpr int IDC_CYCLE_DELETE_PHASE = 27601;
// The dialog's own undo and redo of its edits while it is open.
inline constexpr int IDC_CYCLE_UNDO = 27614;
inline constexpr int IDC_CYCLE_REDO = 27615;

// ---------------------------------------------------------------- small dialogs

// Default variables.
inline constexpr int IDC_DEFAULT_EFFICIENCY_LABEL = 1575;
// In this dialog each field's number is one below its label's: efficiency 1574 and 1575, friction
// 1576 and 1577.
inline constexpr int IDC_DEFAULT_EFFICIENCY = 1574;
inline constexpr int IDC_DEFAULT_EFFICIENCY_UNIT = 1607;
inline constexpr int IDC_DEFAULT_FRICTION_LABEL = 1577;
inline constexpr int IDC_DEFAULT_FRICTION = 1576;
inline constexpr int IDC_DEFAULT_FRICTION_UNIT = 1608;
// 1606 sits between the main window's 230 V and 400 V filters, 1604 and 1605, and this dialog's
// units 1607 and 1608.
inline constexpr int IDC_SET_DEFAULTS = 1606;

// Comment.
inline constexpr int IDC_COMMENT = 1518;

// About box.
inline constexpr int IDC_ABOUT_HISTORY = 1015;
// The history control and its text are consecutive, 1015 and 1016.
inline constexpr int IDC_ABOUT_HISTORY_TEXT = 1016;

// ---------------------------------------------------------------- motor ranking

inline constexpr int IDC_SUGGEST_MOTOR = 26001; // main window, beside the motor filters
// The ranking dialog uses the unbroken run 26002 to 26013, directly after the main window's button
// 26001. The File menu's ID_SUGGEST_MOTOR is a separate command id, 32950, with its own menu text.
inline constexpr int IDC_RANKING_SEARCH_LABEL = 26002;
inline constexpr int IDC_RANKING_SEARCH = 26003;
inline constexpr int IDC_RANKING_48V = 26004;
inline constexpr int IDC_RANKING_230V = 26005;
inline constexpr int IDC_RANKING_400V = 26006;
inline constexpr int IDC_RANKING_TABLE = 26007;
inline constexpr int IDC_RANKING_PROGRESS = 26008;
inline constexpr int IDC_RANKING_USE = 26009;
inline constexpr int IDC_RANKING_CLOSE = 26010;
// Searching ratios, using a ratio and searching gearboxes take 26011 to 26013, the numbers after
// the close button.
inline constexpr int IDC_RANKING_SEARCH_RATIOS = 26011;
inline constexpr int IDC_RANKING_USE_RATIO = 26012;
inline constexpr int IDC_RANKING_SEARCH_GEARBOXES = 26013;

} // namespace Veltrano::Torvana
