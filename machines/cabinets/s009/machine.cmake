slot_machine(NUMBER 9 FAMILY cabinets)
