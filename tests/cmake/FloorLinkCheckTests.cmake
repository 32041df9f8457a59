# The floors' link check (cmake/QvFloorLinkCheck.cmake) on a small project made here: four
# libraries, one per floor, each calling the one below. A case changes a source so that a lower
# floor refers to a symbol only a higher floor defines, and building the check programs must then
# fail naming the symbol and the library member that refers to it. The include check cannot see these:
# a declaration written by hand, or a virtual function whose body lives above.
#
#   cmake -DQV_ROOT=<repository> -DWORK=<scratch folder> [-DQV_GENERATOR=<generator>]
#         [-DQV_CXX=<compiler>] -P tests/cmake/FloorLinkCheckTests.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT QV_ROOT OR NOT WORK)
  message(FATAL_ERROR "usage: cmake -DQV_ROOT=<repository> -DWORK=<scratch folder> -P FloorLinkCheckTests.cmake")
endif()
if(NOT QV_GENERATOR)
  set(QV_GENERATOR Ninja)
endif()
set(compiler)
if(QV_CXX)
  set(compiler -DCMAKE_CXX_COMPILER=${QV_CXX})
endif()
file(REMOVE_RECURSE "${WORK}")
include(${CMAKE_CURRENT_LIST_DIR}/CaseJudge.cmake)
set(failures 0)

# The sound project: every floor calls only the floor below it.
set(F_CPP "int f() { return 1; }\n")
set(S_CPP "int f();\nint s() { return f() + 1; }\n")
set(V_CPP "int s();\nint v() { return s() + 1; }\n")
set(N_CPP "int v();\nint n() { return v() + 1; }\n")

# One project for every case (configured once): a case writes the four sources and builds.
set(project "${WORK}/floors")
foreach(floor F S V N)
  string(TOLOWER ${floor} file)
  file(WRITE "${project}/${floor}/${file}.cpp" "${${floor}_CPP}")
endforeach()
file(WRITE "${project}/tools/floorlink/FloorLinkMain.cpp" "int main() { return 0; }\n")
file(WRITE "${project}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)\nproject(floors LANGUAGES CXX)\n"
  "set(QV_ROOT \${CMAKE_CURRENT_SOURCE_DIR})\ninclude(${QV_ROOT}/cmake/QvBuild.cmake)\n"
  "include(${QV_ROOT}/cmake/QvFloorLinkCheck.cmake)\n"
  "qv_subsystem(qv_f FLOOR foundation FOLDERS F SOURCES F/f.cpp)\n"
  "qv_subsystem(qv_s FLOOR simulation FOLDERS S SOURCES S/s.cpp DEPS qv_f)\n"
  "qv_subsystem(qv_v FLOOR view FOLDERS V SOURCES V/v.cpp DEPS qv_s)\n"
  "qv_subsystem(qv_n FLOOR session FOLDERS N SOURCES N/n.cpp DEPS qv_v)\n"
  "qv_floor_link_check(link_view BELOW session)\n"
  "qv_floor_link_check(link_simulation BELOW view)\n")
# Each library file its own unit: the reports name the archive member (s.cpp.o) a call is in.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/build -G ${QV_GENERATOR} ${compiler} -DQV_UNITY=OFF
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the cases' project does not configure\n${out}${err}")
endif()
set(keep_going -k)
if(QV_GENERATOR STREQUAL "Ninja")
  set(keep_going -k 0)
endif()

# qv_link_case(<name> PASS|FAIL [F|S|V|N <variable holding the floor's source>]...
#              [EXPECT <text the build's output holds>...])
# (Sources go by variable name: their semicolons would split them as arguments.) The floors a case
# does not name get the sound project's sources back.
function(qv_link_case name outcome)
  cmake_parse_arguments(A "" "F;S;V;N" "EXPECT" ${ARGN})
  foreach(floor F S V N)
    if(NOT DEFINED A_${floor})
      set(A_${floor} ${floor}_CPP)
    endif()
    string(TOLOWER ${floor} file)
    file(READ "${project}/${floor}/${file}.cpp" was)
    if(NOT was STREQUAL "${${A_${floor}}}")
      file(WRITE "${project}/${floor}/${file}.cpp" "${${A_${floor}}}")
    endif()
  endforeach()
  # Every check program, whatever fails first.
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${project}/build -- ${keep_going}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  qv_judge(${name} ${outcome} "${status}" "${out}${err}" ${A_EXPECT})
  set(failures ${failures} PARENT_SCOPE)
endfunction()

qv_link_case(every_floor_calls_only_below PASS)

# A declaration written by hand in the simulation, of a function the session defines: both checks
# link the simulation without the session.
set(S_CALLS_N "int f();\nint n();\nint s() { return f() + n(); }\n")
qv_link_case(simulation_calls_the_session FAIL S S_CALLS_N
  EXPECT "libqv_s.a(s.cpp.o)" "undefined reference to `n()'||undefined symbol: n()" "link_simulation" "link_view")

# The view calls the session: only the view's check links the view.
set(V_CALLS_N "int s();\nint n();\nint v() { return s() + n(); }\n")
qv_link_case(view_calls_the_session FAIL V V_CALLS_N
  EXPECT "libqv_v.a(v.cpp.o)" "undefined reference to `n()'||undefined symbol: n()" "link_view")

# A simulation class whose virtual drawing function has its body in the view: the simulation's
# table of virtual functions refers to it, though no simulation code calls it.
set(ENT "struct Ent { virtual ~Ent(); virtual void draw(); };\n")
set(S_ENT "int f();\n${ENT}Ent::~Ent() {}\nint s() { Ent* e = new Ent; delete e; return f(); }\n")
set(V_ENT "int s();\n${ENT}void Ent::draw() {}\nint v() { return s() + 1; }\n")
qv_link_case(simulation_virtual_defined_in_the_view FAIL S S_ENT V V_ENT
  EXPECT "libqv_s.a(s.cpp.o)" "undefined reference to `Ent::draw()'||undefined symbol: Ent::draw()" "link_simulation")

# Mended, the project links again.
qv_link_case(mended_links_again PASS)

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} link check case(s) failed")
endif()
