slot_machine(NUMBER 20 FAMILY cabinets BUILDS_ON 6)
